#pragma once
#include "app/CommandLine.h"
#include "engine/platform/DataFolderLock.h"
#include "engine/script/Recorder.h"
#include "engine/script/ScriptRunner.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Content;
class World;
}  // namespace engine

namespace app {

// Sets the game up for a run: types, content, data folder, services, the world and its
// systems, the event log file. The desktop and headless front ends both start from here.
class Application {
 public:
  explicit Application(Options options);
  ~Application();

  // False (with a message on stderr) when the run cannot start: no content, another copy of
  // the game holds the data folder (see AlreadyRunning), a script that cannot be read or has a
  // syntax error, a recording that cannot be written.
  bool Init();
  // Why Init failed when another running copy holds the data folder, in words for the player;
  // empty otherwise.
  const std::string& AlreadyRunning() const { return alreadyRunning; }
  // The scene the run starts with: --scene, else the game's start scene.
  std::string StartScene() const;
  // The exit status Init's failure asks for (2 for a bad script or command line).
  int InitFailureStatus() const { return initFailure; }
  // The data folder of the run: --data-dir, the player's own, or (replaying a recording
  // without --data-dir) a fresh one of its own; none when there is no home.
  const std::optional<std::filesystem::path>& DataFolder() const { return dataFolder; }

  // The run, as both front ends drive it:
  //   StartRun();  while (!Quitting()) { BeginFrame(dt); ...input...; if (!FinishFrame(dt)) break; }  EndRun();
  // Loads and starts the first scene (unless the script opens its run itself); the recording
  // begins here. False (with a message) when the scene cannot be loaded.
  bool StartRun();
  // A frame of `seconds` begins: what is fed to the input from now on belongs to it.
  void BeginFrame(float seconds);
  // The script's commands for the frame, the frame itself (of the length a recorded frame names,
  // else `seconds`) and its line in the recording. False, running no frame, once the script has
  // ended or failed.
  bool FinishFrame(float seconds);
  // The game or the player asked to stop (quit, window closed elsewhere, Ctrl-C).
  bool Quitting() const;
  // Ends the recording; the exit status (script: 0 held, 1 failed, 2 bad; 130 after Ctrl-C).
  int EndRun();
  bool HasScript() const { return haveScript; }
  engine::ScriptRunner& Script() { return runner; }

  // Headless: the run above at the fixed dt until the script ends, the game quits or --frames
  // is reached.
  int RunHeadless();
  // --monkey: random play of the start scene for the given game seconds, checking the
  // invariants after every frame. Prints the seed first; 0 when every invariant held, 1 (with
  // the failure and the last actions) when one did not.
  int RunMonkey();
  // --check-content: loads every scene and resource and prints each problem. 0 when none.
  int CheckContent();

  engine::World& GetWorld() { return *world; }
  const Options& GetOptions() const { return options; }
  std::shared_ptr<engine::Content> GetContent() const { return content; }

 private:
  static constexpr const char* kHouseAdsFile = "ads.json";
  void InstallHouseAds(const std::filesystem::path& contentDir);
  bool LoadScript();
  bool ChooseDataFolder();
  engine::Recorder::Start RecordingStart() const;

  Options options;
  std::shared_ptr<engine::Content> content;
  // Opens the data folder and takes its lock; false when another copy holds it.
  bool OpenData();

  engine::DataFolderLock dataLock;  // held to the end of the run
  std::string alreadyRunning;
  std::unique_ptr<engine::World> world;
  std::string startScene;
  std::vector<std::string> recordingChecks;  // content/game.json "recordingChecks"
  std::optional<std::filesystem::path> dataFolder;
  std::optional<std::filesystem::path> scratchFolder;  // removed at the end
  engine::ScriptRunner runner;
  bool haveScript = false;
  engine::Recorder recorder;
  int initFailure = 2;
  int logListener = 0;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> logFile{nullptr, &std::fclose};
};

// Registers engine and game types and the script commands (once per process).
void RegisterEverything();

}  // namespace app
