#include "engine/script/Monkey.h"

#include "game/core/VariblesGlobal.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::FixtureContent;
using testing_support::TestWorld;

namespace {

class MonkeyTest : public ::testing::Test {
 protected:
  void SetUp() override { game::VariblesGlobal::ResetToProgramStart(); }
  void TearDown() override { game::VariblesGlobal::ResetToProgramStart(); }

  // Plays `frames` frames of a fresh "hands" room with a monkey of `seed`; the first failure.
  static std::string Play(uint64_t seed, int frames, Vec3* playerAtEnd = nullptr) {
    TestWorld w(FixtureContent("interaction"));
    EXPECT_TRUE(w->LoadSceneNow("hands"));
    w->RunPendingStarts();
    Monkey monkey(seed);
    for (int i = 0; i < frames; ++i) {
      monkey.BeforeFrame(w.World(), 1.0f / 60);
      w->Step(1.0f / 60);
      if (std::string failure = monkey.AfterFrame(w.World()); !failure.empty()) return failure;
    }
    if (playerAtEnd) *playerAtEnd = w->FindWithTag("Player")->transform.Position();
    return "";
  }
};

TEST_F(MonkeyTest, TheSameSeedPlaysTheSameGame) {
  Vec3 a, b, c;
  EXPECT_EQ(Play(7, 600, &a), "");
  EXPECT_EQ(Play(7, 600, &b), "");
  EXPECT_EQ(Play(8, 600, &c), "");
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c) << "another seed, another game";
}

// Each invariant can fail, and the failure says which, with the seed to play it again.
TEST_F(MonkeyTest, ABrokenInvariantEndsTheRunNamingItAndTheSeed) {
  TestWorld w(FixtureContent("interaction"));
  ASSERT_TRUE(w->LoadSceneNow("hands"));
  w->RunPendingStarts();
  Monkey monkey(42);
  w->Step(1.0f / 60);
  ASSERT_EQ(monkey.AfterFrame(w.World()), "");

  game::VariblesGlobal::SelectObject = "Banana";
  std::string held = monkey.AfterFrame(w.World());
  EXPECT_NE(held.find("the held item is a known name or empty"), std::string::npos) << held;
  EXPECT_NE(held.find("\"Banana\""), std::string::npos) << held;
  EXPECT_NE(held.find("seed 42"), std::string::npos) << held;
  game::VariblesGlobal::SelectObject = "Saw";
  EXPECT_EQ(monkey.AfterFrame(w.World()), "");

  // Destroy is applied at the end of a frame: an object left over after it is a fault.
  w->Destroy(w->Find("gm_Saw"));
  std::string destroyed = monkey.AfterFrame(w.World());
  EXPECT_NE(destroyed.find("\"gm_Saw\" was destroyed but is still in the world"), std::string::npos) << destroyed;
  w->Step(1.0f / 60);
  EXPECT_EQ(monkey.AfterFrame(w.World()), "");

  GameObject* player = w->FindWithTag("Player");
  ASSERT_NE(player, nullptr);
  player->transform.SetPosition(Vec3(0, -500, 0));  // fallen through the floor
  w->Step(1.0f / 60);
  std::string fallen = monkey.AfterFrame(w.World());
  EXPECT_NE(fallen.find("nothing solid below the player"), std::string::npos) << fallen;
}

}  // namespace
