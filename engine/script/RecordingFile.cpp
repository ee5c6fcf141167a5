/*
 * Gathers a frame's lines in memory and writes them when the frame ends, while a copy in fixed
 * buffers lets a signal handler write them if the process crashes first. Open starts the sync
 * thread and installs the handler, and Close undoes both before it closes the descriptor.
 * `crashing` names the one recording the handler writes to.
 */
#include "engine/script/RecordingFile.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace engine {

namespace {

constexpr std::array kCrashSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr char kCrashNote[] = "# the game crashed during this frame\n";

std::atomic<RecordingFile*> crashing{nullptr};
// Indexed by signal number; holds the handlers to give back.
struct sigaction previous[NSIG];

// Only async-signal-safe calls from here on.
void WriteRaw(int fd, const char* data, size_t size) {
  // A write can take only part of the data or be interrupted, and both cases go round again. Other
  // failures end it, as a handler has nowhere to report them.
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= size_t(n);
  }
}

void OnCrash(int signal, siginfo_t* info, void*);

}  // namespace

void WriteCrashTail(RecordingFile& file) {
  // A tail that did not fit would replay a different frame, so then nothing is written.
  if (file.fd < 0 || !file.crashTailWhole.load()) return;
  WriteRaw(file.fd, file.crashTail, file.crashTailLength.load());
  WriteRaw(file.fd, file.crashLine, file.crashLineLength.load());
  WriteRaw(file.fd, kCrashNote, sizeof kCrashNote - 1);
  ::fsync(file.fd);
}

namespace {

void OnCrash(int signal, siginfo_t* info, void*) {
  // The exchange claims the file, so a second crash cannot write the tail again.
  if (RecordingFile* file = crashing.exchange(nullptr)) WriteCrashTail(*file);
  // Whoever handled the signal before takes it from here: a fault happens again as the handler
  // returns, an abort goes on aborting, a signal sent by someone is raised again.
  ::sigaction(signal, &previous[signal], nullptr);
  if (info == nullptr || info->si_code <= 0) ::raise(signal);
}

}  // namespace

RecordingFile::~RecordingFile() { Close(); }

bool RecordingFile::Open(const std::filesystem::path& path, std::string& why) {
  Close();
  fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = "cannot write the recording " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  error.clear();
  stopping = false;
  syncThread = std::thread([this] { SyncLoop(); });
  InstallCrashHandler();
  return true;
}

void RecordingFile::SyncLoop() {
  std::unique_lock lock(syncMutex);
  while (!stopping) {
    // Waiting releases the mutex. Close joins this thread before closing `fd`, so no sync hits a
    // closed descriptor.
    syncWake.wait_for(lock, std::chrono::seconds(1));
    if (fd >= 0) ::fdatasync(fd);
  }
}

void RecordingFile::BeginFrame(std::string_view line) {
  size_t n = std::min(line.size(), kCrashLineBytes);
  // Zero while the bytes change, so a crash in the middle of the copy writes no half line.
  crashLineLength.store(0);
  std::memcpy(crashLine, line.data(), n);
  crashLineLength.store(n);
}

void RecordingFile::Add(std::string_view lines) {
  pending.append(lines);
  size_t have = crashTailLength.load();
  // With 65,000 bytes held, 600 more pass the 65,536 limit. The flag then stays down until the
  // frame is written.
  if (have + lines.size() > kCrashTailBytes) {
    crashTailWhole.store(false);
    return;
  }
  std::memcpy(crashTail + have, lines.data(), lines.size());
  // The length moves after the copy, so the handler sees only finished bytes.
  crashTailLength.store(have + lines.size());
}

void RecordingFile::EndFrame(std::string_view lines) {
  pending.append(lines);
  WriteAll(pending);
  pending.clear();
  crashTailLength.store(0);
  crashTailWhole.store(true);
}

void RecordingFile::Write(std::string_view lines) {
  if (!pending.empty()) {
    WriteAll(pending);
    pending.clear();
    crashTailLength.store(0);
    crashTailWhole.store(true);
  }
  WriteAll(lines);
}

void RecordingFile::WriteAll(std::string_view text) {
  // After one failure nothing more is written, so the file has no gap in the middle.
  if (fd < 0 || !error.empty()) return;
  while (!text.empty()) {
    ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = std::string("the recording could not be written: ") + std::strerror(errno);
      return;
    }
    text.remove_prefix(size_t(n));
  }
}

void RecordingFile::Close() {
  if (fd < 0) return;
  RemoveCrashHandler();
  if (!pending.empty()) WriteAll(pending);
  pending.clear();
  {
    // Set under the mutex, or the thread could miss the wake between its test and its wait.
    std::lock_guard lock(syncMutex);
    stopping = true;
  }
  syncWake.notify_all();
  if (syncThread.joinable()) syncThread.join();
  ::fsync(fd);
  ::close(fd);
  fd = -1;
}

void RecordingFile::InstallCrashHandler() {
  crashing.store(this);
  struct sigaction action {};
  action.sa_sigaction = OnCrash;
  // SA_ONSTACK uses the thread's alternate stack if it has one, which a stack overflow needs.
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int signal : kCrashSignals) ::sigaction(signal, &action, &previous[signal]);
}

void RecordingFile::RemoveCrashHandler() {
  if (crashing.exchange(nullptr) != this) return;
  for (int signal : kCrashSignals) ::sigaction(signal, &previous[signal], nullptr);
}

}  // namespace engine
