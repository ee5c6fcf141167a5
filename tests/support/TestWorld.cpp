/*
 * Gives tests a world that starts from a known state, plus paths, shell commands and temporary
 * folders. Building a TestWorld registers types, resets process-wide services and logs, opens a
 * fresh data folder, then creates the seeded world with its content and, if asked, the engine
 * systems. Tests then advance it by frame count or by game time.
 */
#include "tests/support/TestWorld.h"

#include "app/Application.h"
#include "engine/EngineSystems.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/platform/AppServices.h"
#include "engine/platform/DataFolder.h"
#include "tests/support/Probes.h"

#include <atomic>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

namespace fs = std::filesystem;

fs::path SourceDir() { return fs::path(PANSELHILL_SOURCE_DIR); }
fs::path FixtureContent(const std::string& name) { return SourceDir() / "tests" / "fixtures" / name; }
fs::path GameContent() { return SourceDir() / "content"; }

CommandResult RunCommand(const std::string& commandLine) {
  CommandResult result;
  FILE* pipe = popen(commandLine.c_str(), "r");
  if (!pipe) return result;
  char buffer[1024];
  while (fgets(buffer, sizeof buffer, pipe)) result.output += buffer;
  int status = pclose(pipe);
  // A command ended by a signal has no exit code, so exitStatus stays -1.
  if (status != -1 && WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  return result;
}

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  path = fs::temp_directory_path() /
         ("panselhill-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // The process id and counter separate live folders, but ids get reused, so leftovers are cleared
  // first.
  fs::remove_all(path);
  fs::create_directories(path);
}

TempDir::~TempDir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  fs::remove_all(path, ec);
}

TestWorld::TestWorld(const fs::path& contentDir, bool withSystems) {
  app::RegisterEverything();
  // The static initializer registers the probes once per process, however many worlds are built.
  static bool probes = (RegisterProbeTypes(), true);
  (void)probes;
  engine::AppServices::Reset();
  engine::AppServices::SetHeadless(true);
  engine::Log::ResetOnce();
  engine::EventLog::Clear();
  engine::OpenDataFolder(data.Path());
  content = std::make_shared<engine::Content>(contentDir);
  world = std::make_unique<engine::World>();
  world->random.Seed(12345);
  world->SetContent(content);
  if (withSystems) engine::InstallEngineSystems(*world);
}

TestWorld::~TestWorld() { world.reset(); }

void TestWorld::Run(int frames, float dt) {
  for (int i = 0; i < frames; ++i) world->Step(dt);
}

void TestWorld::RunSeconds(float seconds, float dt) {
  // The small slack stops accumulated rounding from adding an extra frame.
  double end = world->time.preciseTime() + seconds - 1e-6;
  while (world->time.preciseTime() < end) world->Step(dt);
}

}  // namespace testing_support
