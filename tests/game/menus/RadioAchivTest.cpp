// The radio (tests/fixtures/ending, scene "yard"): silent at start, each tap turns it on or off,
// the achievement is earned and saved once, every use is counted.
#include "engine/audio/AudioSource.h"
#include "engine/core/EventLog.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/SaveStorage.h"
#include "game/core/Advertising.h"
#include "game/core/VariblesGlobal.h"
#include "game/menus/RadioAchiv.h"
#include "tests/support/FakeAdvertising.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace game {
namespace {

using engine::Vec3;

class RadioAchivTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 0.01f;

  // The statics go back to their starting values before the scene loads, so progress from another
  // test can't decide whether the achievement is still to be earned.
  void SetUp() override {
    VariblesGlobal::ResetToProgramStart();
    AdvertisingManager::SetCurrent(&ads);
    ASSERT_TRUE(w->LoadSceneNow("yard"));
    w.Run(40, kDt);  // started, and past the first 0.3 s of the clock
    radio = w->Find("Radio")->GetComponent<RadioAchiv>();
    ASSERT_NE(radio, nullptr);
    sound = w->Find("Radio")->GetComponent<engine::AudioSource>();
    // Two metres is within the radio's reach, so a test that doesn't move the player can tap
    // straight away.
    StandAt(2.0f);
    // Events logged while the scene loaded are dropped, so SaveCount() sees just the saves a test
    // causes itself.
    engine::EventLog::Clear();
  }
  void TearDown() override {
    // The pointer set in SetUp leads to a member of this fixture, so it is cleared before that
    // member is destroyed.
    AdvertisingManager::SetCurrent(nullptr);
    VariblesGlobal::ResetToProgramStart();
  }

  // The player `metres` south of the radio.
  void StandAt(float metres) {
    w->Find("FPSController")->transform.SetPosition(w->Find("Radio")->transform.Position() - Vec3(0, 0, metres));
  }
  // Calls the handlers directly, without pointer input: ten frames of 10 ms make a hold of 0.1 s,
  // and one more frame follows the release.
  void Tap() {
    radio->OnMouseDown();
    w.Run(10, kDt);
    radio->OnMouseUp();
    w.Run(1, kDt);
  }
  static int SaveCount() { return engine::EventLog::Count("save_written"); }

  testing_support::TestWorld w{testing_support::FixtureContent("ending")};
  testing_support::FakeAdvertising ads;
  RadioAchiv* radio = nullptr;
  engine::AudioSource* sound = nullptr;
};

TEST_F(RadioAchivTest, PlaysSilentlyUntilTurnedOnAndEachTapToggles) {
  EXPECT_TRUE(sound->IsPlaying());
  EXPECT_FLOAT_EQ(sound->volume, 0.0f);
  for (float expected : {1.0f, 0.0f, 1.0f}) {
    Tap();
    EXPECT_FLOAT_EQ(sound->volume, expected);
  }
}

TEST_F(RadioAchivTest, OnOffOnEarnsTheAchievementOnceAndSavesOnceWhileEveryUseCounts) {
  Tap();
  // The first tap already earns the achievement; the two after it show that turning the radio off
  // and on again writes no second save.
  EXPECT_EQ(VariblesGlobal::Achievement4, 1);
  EXPECT_EQ(SaveCount(), 1);
  engine::FileRead read = engine::Saves().Read("save.txt");
  ASSERT_TRUE(read.Ok()) << read.error;
  EXPECT_EQ(nlohmann::json::parse(read.text).value("Achievement4", -1), 1);
  EXPECT_EQ(engine::Prefs().GetInt("RadioAchiv", 0), 1);
  Tap();
  EXPECT_EQ(engine::Prefs().GetInt("RadioAchiv", 0), 2);
  EXPECT_EQ(ads.interstitials, 0);
  Tap();
  EXPECT_EQ(SaveCount(), 1);
  EXPECT_EQ(ads.interstitials, 1);  // the third use
  // The stored count runs 1, 2, then back to 0 as the third use shows the advertisement. The
  // default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(engine::Prefs().GetInt("RadioAchiv", -1), 0);
}

// The press happens at 2 m and the release at 3.5 m, so it is the distance at the release that
// stops the toggle. The hold of 0.05 s is shorter than the one in Tap(), so its length is not the
// cause.
TEST_F(RadioAchivTest, AReleaseFromThreeAndAHalfMetresDoesNothing) {
  radio->OnMouseDown();
  StandAt(3.5f);
  w.Run(5, kDt);
  radio->OnMouseUp();
  w.Run(1, kDt);
  EXPECT_FLOAT_EQ(sound->volume, 0.0f);
  EXPECT_EQ(VariblesGlobal::Achievement4, 0);
  EXPECT_EQ(engine::Prefs().GetInt("RadioAchiv", 0), 0);
  EXPECT_EQ(SaveCount(), 0);
}

}  // namespace
}  // namespace game
