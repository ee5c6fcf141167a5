/*
 * Checks that a loading bar opens the next scene when it is full, and that losing the connection
 * on the way stops this for good. The fixture builds the bar by hand in the menu scene, and the
 * tests advance it in frames of 0.1 s, watching the active scene's name.
 */
#include "game/menus/Loader.h"

#include "engine/platform/AppServices.h"
#include "engine/ui/Slider.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using testing_support::FixtureContent;
using testing_support::TestWorld;

class LoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Makes the result independent of the network of the machine running the tests.
    engine::AppServices::SetAssumeOnline(true);
    ASSERT_TRUE(w->LoadSceneNow("menu"));
    engine::GameObject* bar = w->CreateObject("loading");
    slider = bar->AddComponent<engine::Slider>();
    loader = bar->AddComponent<Loader>();
    loader->loading = slider;
    loader->speedloading = 0.5f;  // full after 2 s
  }
  void TearDown() override { engine::AppServices::Reset(); }

  // Frames of 0.1 s until the next scene is there or `frames` ran; the frame it loaded on (-1).
  int RunUntilSceneChanges(int frames) {
    for (int i = 0; i < frames; ++i) {
      w->Step(0.1f);
      if (w->ActiveScene().name != "menu") return i;
    }
    return -1;
  }

  TestWorld w{FixtureContent("services")};
  engine::Slider* slider = nullptr;
  Loader* loader = nullptr;
};

TEST_F(LoaderTest, TheFullBarOpensSceneOneOnce) {
  w->Step(0.1f);
  w->Step(0.1f);
  EXPECT_NEAR(slider->Value(), 0.1f, 1e-4f) << "0.05 a frame";
  int frame = RunUntilSceneChanges(40);
  // The bar needs 20 frames at 0.05 each and two have run, so the eighteenth from here, index 17,
  // is the earliest. The upper bound leaves a few frames for float rounding and the load itself.
  EXPECT_GE(frame, 17);
  EXPECT_LE(frame, 20);
  EXPECT_EQ(w->ActiveScene().buildIndex, Loader::kMainMenuScene);
}

TEST_F(LoaderTest, AConnectionLostForOneFrameKeepsTheGameHereForGood) {
  w->Step(0.1f);
  w->Step(0.1f);
  engine::AppServices::SetOffline(true);
  w->Step(0.1f);
  engine::AppServices::SetOffline(false);
  // 100 frames are 10 s, five times what the bar needs, so a load that was merely delayed would
  // show up.
  EXPECT_EQ(RunUntilSceneChanges(100), -1);
  EXPECT_TRUE(loader->isloaded);
  EXPECT_FLOAT_EQ(slider->Value(), 1.0f) << "the bar still fills";
  EXPECT_EQ(w->ActiveScene().name, "menu");
}

}  // namespace
}  // namespace game
