#pragma once
#include "app/CommandLine.h"
#include "engine/platform/DataFolderLock.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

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

  // False (with a message on stderr) when the run cannot start: no content, or another copy
  // of the game holds the data folder (see AlreadyRunning).
  bool Init();
  // Why Init failed when another running copy holds the data folder, in words for the player;
  // empty otherwise.
  const std::string& AlreadyRunning() const { return alreadyRunning; }
  // The scene the run starts with: --scene, else the game's start scene.
  std::string StartScene() const;

  // Headless: loads the start scene and runs frames at the fixed dt until the script ends, the
  // game quits or --frames is reached. Returns the exit status (script: 0 held, 1 failed, 2 bad).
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

  Options options;
  std::shared_ptr<engine::Content> content;
  // Opens the data folder and takes its lock; false when another copy holds it.
  bool OpenData();

  engine::DataFolderLock dataLock;  // held to the end of the run
  std::string alreadyRunning;
  std::unique_ptr<engine::World> world;
  std::string startScene;
  int logListener = 0;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> logFile{nullptr, &std::fclose};
};

// Registers engine and game types and the script commands (once per process).
void RegisterEverything();

}  // namespace app
