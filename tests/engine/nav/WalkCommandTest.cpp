/*
 * Runs one-line and short scripts with the walk command in the "walk" scene and checks where the
 * player ends up, the exit code and the message. The command steers through the scripted joystick,
 * which NavTestPlayer turns into movement, so the tests cover the whole way from script to
 * controller. Exit code 1 marks a failure while running and 2 a script rejected beforehand.
 */
#include "engine/input/Input.h"
#include "tests/support/ScriptPlay.h"
#include "tests/engine/nav/NavTestTypes.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::FixtureContent;
using testing_support::TestWorld;

namespace {

class WalkCommandTest : public ::testing::Test {
 protected:
  // The scene is loaded in SetUp, after this constructor, so its types are known by then.
  WalkCommandTest() { testing_support::RegisterNavTestTypes(); }
  void SetUp() override {
    // The scripted joystick is shared between tests, so a stick left over from one would move the
    // next one's player.
    Input::Reset();
    ASSERT_TRUE(w->LoadSceneNow("walk"));
  }
  void TearDown() override { Input::Reset(); }

  testing_support::ScriptResult Run(const std::string& text) {
    return testing_support::PlayScript(w.World(), text, "walk.script", 1.0f / 60.0f, 20000);
  }
  Vec3 PlayerPos() { return w->Find("Player")->transform.Position(); }

  TestWorld w{FixtureContent("nav")};
};

TEST_F(WalkCommandTest, WalksThePlayerUpstairsAndLetsGoOfTheStick) {
  auto r = Run("walk Upstairs\n");
  ASSERT_EQ(r.exitCode, 0) << r.message;
  Vec3 goal = w->Find("Upstairs")->transform.Position();
  // Measured without height, which is checked separately: standing right below the target on the
  // ground floor would pass here but fail there.
  EXPECT_LT(glm::length(Vec2(PlayerPos().x - goal.x, PlayerPos().z - goal.z)), 1.5f);
  EXPECT_NEAR(PlayerPos().y, 4.2f, 0.3f);
  // Letting go leaves a scripted stick at zero rather than no stick.
  ASSERT_TRUE(Input::ScriptedJoystick().has_value());
  EXPECT_EQ(*Input::ScriptedJoystick(), Vec2(0));
  // Released: the player stays where the walk ended.
  Vec3 end = PlayerPos();
  w.Run(30);
  EXPECT_LT(Distance(PlayerPos(), end), 0.05f);
}

TEST_F(WalkCommandTest, AnUnreachableTargetFailsWithTheLineTheTargetAndWhereThePlayerStopped) {
  auto r = Run("frames 1\nwalk Pen\nexpect false\n");
  EXPECT_EQ(r.exitCode, 1);
  // The walk is the script's second line, and the message must name that one.
  EXPECT_NE(r.message.find("walk.script:2:"), std::string::npos) << r.message;
  EXPECT_NE(r.message.find("Pen"), std::string::npos) << r.message;
  EXPECT_NE(r.message.find("stopped at ("), std::string::npos) << r.message;
  EXPECT_EQ(*Input::ScriptedJoystick(), Vec2(0));
  // It got as close as the pen's walls let it.
  EXPECT_LT(Distance(PlayerPos(), w->Find("Pen")->transform.Position()), 3.5f);
}

TEST_F(WalkCommandTest, RunningOutOfTimeFailsNamingTheTargetAndWhereThePlayerIsStuck) {
  auto r = Run("walk Upstairs 2\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.message.find("walk.script:1:"), std::string::npos) << r.message;
  EXPECT_NE(r.message.find("Upstairs"), std::string::npos) << r.message;
  EXPECT_NE(r.message.find("stuck at"), std::string::npos) << r.message;
}

TEST_F(WalkCommandTest, BadArgumentsAreFoundBeforeAnythingRuns) {
  // A missing target, a negative time limit and one that is not a number.
  for (const char* script : {"walk\n", "walk Upstairs -3\n", "walk Upstairs soon\n"}) {
    auto r = Run(script);
    EXPECT_EQ(r.exitCode, 2) << script << r.message;
    EXPECT_NE(r.message.find("walk.script:1:"), std::string::npos) << r.message;
  }
  // Whether a target exists is found out while running, so this gives 1 and not 2.
  auto r = Run("walk Nobody\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.message.find("Nobody"), std::string::npos) << r.message;
}

}  // namespace
