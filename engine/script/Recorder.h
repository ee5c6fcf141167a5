#pragma once
// Writes a played session down, as it runs, as a script that replays it frame for frame
// (docs/scripting.md, "Recordings"):
//
//   seed 7                          the random source's seed
//   screen 1280 720                 the screen the game saw (again on a change)
//   language English                the system's language
//   data prefs.json "{...}"         each data file the session started from
//   outside clockdraw 4821          answers drawn from outside while the scene started
//   start level1 CHECKSUM           the first scene, loaded and started
//   pointer down 0 960 540          what the player did before a frame: pointer presses, moves
//   key W down                        and releases on the 1920x1080 canvas, keys, the gamepad
//   outside network true            what the frame drew from outside
//   frame 0.016666668 CHECKSUM      the frame, its time step, the world's checksum after it
//   expect scene == "MainMenu"      after a frame that loaded a scene
//   expect VariblesGlobal.Death == 1   at the end: the state the session ended in
#include "engine/core/EventLog.h"
#include "engine/input/Input.h"
#include "engine/script/RecordingFile.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class World;

class Recorder {
 public:
  struct Start {
    std::string scene;                 // as the run names it (name or build number)
    uint64_t seed = 0;                 // the world's random source is seeded with it
    std::vector<std::string> notes;    // comment lines for the head of the file
    std::vector<std::string> endChecks;  // expressions whose values end the recording
  };

  Recorder() = default;
  ~Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // Creates the file. False with `error` when it cannot.
  bool Open(const std::filesystem::path& file, std::string& error);

  // Before the first scene loads: seeds the world, writes the set-up lines (seed, screen,
  // language, the data files of the folder in use) and from now on takes down the input and
  // whatever the world draws from outside.
  void Begin(World& world, const Start& start);
  // Once the first scene is loaded and started: what that drew, then its `start` line.
  void Started(World& world);
  // Before a frame's input is read: `seconds` is the frame's time step.
  void BeginFrame(float seconds);
  // After the frame: what was fed and drawn, the frame line with the world's checksum.
  void EndFrame(World& world);
  // The end of the session: the end checks, then the file is closed. Also run by the
  // destructor when not called.
  void Finish(World& world);

  bool Recording() const { return file.IsOpen(); }
  // Why the recording stopped growing, or "".
  const std::string& Error() const { return file.Error(); }

 private:
  void OnInput(const InputFeed& feed);
  void OnOutside(const std::string& source, const nlohmann::json& value);
  void NoteScreen();
  void Add(const std::string& line);
  std::string DataLines() const;

  RecordingFile file;
  World* world = nullptr;
  Start start;
  int screenWidth = 0, screenHeight = 0;
  float frameSeconds = 0;
  bool begun = false;
  bool finished = false;
  int logListener = 0;
  std::vector<std::string> loadedScenes;  // during the running frame
};

}  // namespace engine
