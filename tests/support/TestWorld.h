#pragma once
// A world for tests: engine and game types registered, content from a fixture folder (or the
// game's own content), preferences and saves in a fresh temporary folder.
#include "engine/content/Content.h"
#include "engine/core/World.h"

#include <filesystem>
#include <memory>
#include <string>

namespace testing_support {

// The repository's folders.
std::filesystem::path SourceDir();
std::filesystem::path FixtureContent(const std::string& name);  // tests/fixtures/<name>
std::filesystem::path GameContent();                            // content/

// Runs a shell command line (tests build it from their own paths) and returns what it wrote
// on standard output and its exit status (-1 when it could not run or did not exit).
struct CommandResult {
  int exitStatus = -1;
  std::string output;
};
CommandResult RunCommand(const std::string& commandLine);

// A temporary folder removed when the object goes away.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path; }

 private:
  std::filesystem::path path;
};

class TestWorld {
 public:
  // withSystems: also install the engine systems (physics, navigation, ...).
  explicit TestWorld(const std::filesystem::path& contentDir, bool withSystems = true);
  ~TestWorld();

  engine::World& World() { return *world; }
  engine::World* operator->() { return world.get(); }
  engine::Content& GetContent() { return *content; }
  const std::filesystem::path& DataDir() const { return data.Path(); }

  // Runs `frames` frames of `dt` seconds.
  void Run(int frames, float dt = 1.0f / 60.0f);
  // Runs frames of `dt` until `seconds` of game time have passed.
  void RunSeconds(float seconds, float dt = 1.0f / 60.0f);

 private:
  TempDir data;
  std::shared_ptr<engine::Content> content;
  std::unique_ptr<engine::World> world;
};

}  // namespace testing_support
