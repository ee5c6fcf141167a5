// A monkey plays every scene of the game for a while (random taps, drags, touches, joystick,
// jumps, clicks, walks, scene loads), checking the invariants after every frame. Seeded per
// scene, so a failure plays again exactly with the seed it prints.
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Seconds of game time per scene: long enough for a few hundred actions, short enough for the
// suite (about 10 s of the debug build for the house, less for the rest).
constexpr int kSecondsPerScene = 30;

std::vector<std::string> SceneNames() {
  std::vector<std::string> names;
  for (auto& entry : fs::directory_iterator(testing_support::GameContent() / "scenes")) {
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class MonkeyPlayTest : public ::testing::TestWithParam<std::string> {};

TEST_P(MonkeyPlayTest, EveryInvariantHolds) {
  testing_support::TempDir data;
  const std::string& scene = GetParam();
  uint64_t seed = 1000;
  for (char c : scene) seed = seed * 31 + uint64_t(static_cast<unsigned char>(c));
  std::string cmd = std::string(PANSELHILL_HEADLESS_EXE) + " --scene " + scene + " --monkey " +
                    std::to_string(kSecondsPerScene) + " --seed " + std::to_string(seed) + " --content " +
                    testing_support::GameContent().string() + " --data-dir " + data.Path().string() + " 2>&1";
  auto [status, output] = testing_support::RunCommand(cmd);
  EXPECT_EQ(status, 0) << cmd << "\n" << output;
  EXPECT_NE(output.find("every invariant held"), std::string::npos) << output;
}

INSTANTIATE_TEST_SUITE_P(Scenes, MonkeyPlayTest, ::testing::ValuesIn(SceneNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
