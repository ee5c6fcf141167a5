#pragma once
// The file a recording is written to as the session runs. Every finished frame goes to the file
// at once (a crash or a kill loses at most the frame that was running), a helper thread syncs
// it to the disk every second (a power cut loses at most a second), and a crash of the game
// (a fault signal or an abort) still writes what the running frame had taken so far, followed
// by that frame, so the replay runs into the same crash.
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace engine {

class RecordingFile {
 public:
  RecordingFile() = default;
  ~RecordingFile();
  RecordingFile(const RecordingFile&) = delete;
  RecordingFile& operator=(const RecordingFile&) = delete;

  // Creates (or empties) the file. False with `error` when it cannot.
  bool Open(const std::filesystem::path& path, std::string& error);
  bool IsOpen() const { return fd >= 0; }

  // Lines of the frame that is running, kept until the frame is written. `crashLine` is what
  // ends them if the game crashes during this frame (the frame command itself).
  void BeginFrame(std::string_view crashLine);
  void Add(std::string_view lines);
  // Writes the frame's lines and `lines` after them, at once.
  void EndFrame(std::string_view lines);
  // Writes `lines` at once (the set-up lines, the end of the session).
  void Write(std::string_view lines);
  // Writes what is kept, syncs and closes the file; stops the crash handler.
  void Close();

  // The reason the last write failed, or "" (the recording then stops growing; the game goes on).
  const std::string& Error() const { return error; }

 private:
  static constexpr size_t kCrashTailBytes = 64 * 1024;
  static constexpr size_t kCrashLineBytes = 256;
  void WriteAll(std::string_view text);
  void SyncLoop();
  void InstallCrashHandler();
  void RemoveCrashHandler();
  friend void WriteCrashTail(RecordingFile& file);

  int fd = -1;
  std::string pending;
  std::string error;
  // What the crash handler writes: a copy of the pending lines and the frame's own line, kept
  // in fixed storage, so the handler reads nothing that may be moving.
  char crashTail[kCrashTailBytes] = {};
  std::atomic<size_t> crashTailLength{0};
  std::atomic<bool> crashTailWhole{true};
  char crashLine[kCrashLineBytes] = {};
  std::atomic<size_t> crashLineLength{0};

  std::thread syncThread;
  std::mutex syncMutex;
  std::condition_variable syncWake;
  bool stopping = false;
};

}  // namespace engine
