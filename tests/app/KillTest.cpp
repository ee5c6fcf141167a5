// The real game saving in a loop, killed at random moments: after every kill the progress file
// is whole and loadable, and the progress in it never goes back.
#include "tests/support/ChildProcess.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using testing_support::ChildProcess;
using testing_support::FixtureContent;
using testing_support::TempDir;

constexpr int kKills = 30;
constexpr int kSaves = 5000;  // more than any run lives to write

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The Level the file holds; -1 while there is no file yet.
int LevelIn(const fs::path& file) {
  if (!fs::exists(file)) return -1;
  nlohmann::json saved = nlohmann::json::parse(ReadAll(file), nullptr, false);
  return saved.is_object() && saved.contains("Level") && saved["Level"].is_number_integer() ? saved["Level"].get<int>()
                                                                                            : -2;
}

TEST(KillTest, AGameKilledWhileSavingLeavesAWholeFileEveryTime) {
  TempDir dir;
  const fs::path data = dir.Path() / "data", file = data / "saves" / "save.txt.json";
  // Every line pair raises the furthest ending and saves it (each load of the scene saves).
  const fs::path script = dir.Path() / "save-loop.script";
  {
    std::ofstream out(script);
    for (int i = 1; i <= kSaves; ++i) out << "set VariblesGlobal.Level " << i << "\nload save\n";
  }
  std::mt19937 random(20261224);
  int lastLevel = -1;
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    ChildProcess game({PANSELHILL_HEADLESS_EXE, "--scene", "save", "--content", FixtureContent("savekill").string(),
                       "--data-dir", data.string(), "--script", script.string()},
                      dir.Path() / "game.txt");
    ASSERT_TRUE(game.Started());
    // Wait until this run is saving (the file changes), then let it go on for a random moment.
    const int before = LevelIn(file);
    for (int i = 0; i < 1000 && LevelIn(file) == before; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 40000)(random)));
    game.Kill();
    EXPECT_EQ(game.Wait(), 128 + 9) << "the game ended before it was killed:\n" << ReadAll(dir.Path() / "game.txt");

    // Whole and loadable, and never behind what an earlier run saved.
    nlohmann::json saved = nlohmann::json::parse(ReadAll(file), nullptr, false);
    ASSERT_TRUE(saved.is_object()) << ReadAll(file);
    for (const char* member : {"Sensitivity", "Level", "Achievement1", "Achievement2", "Achievement3", "Achievement4"}) {
      EXPECT_TRUE(saved.contains(member) && saved[member].is_number()) << member << " in " << saved.dump();
    }
    int level = saved["Level"].get<int>();
    EXPECT_GE(level, lastLevel);
    lastLevel = level;
    EXPECT_FALSE(fs::exists(file.string() + ".bad")) << "a whole file was taken for a damaged one";
  }
  // The next start loads it: the game runs and keeps the progress.
  auto next = testing_support::RunCommand(std::string(PANSELHILL_HEADLESS_EXE) + " --scene save --content " +
                                          FixtureContent("savekill").string() + " --data-dir " + data.string() +
                                          " --frames 2 2>&1");
  EXPECT_EQ(next.exitStatus, 0) << next.output;
  EXPECT_EQ(LevelIn(file), lastLevel);
}

}  // namespace
