/*
 * Checks how per-action counters in the preference store lead to interstitial requests. Each test
 * drives AdvanceAdCounter or RequestInterstitial, then compares three records: the fake manager's
 * tally, the event log and the stored counter. The manager is reached through one process-wide
 * pointer, which the fixture sets before each test and clears afterwards.
 */
#include "game/core/AdPacing.h"

#include "engine/core/EventLog.h"
#include "engine/platform/PreferenceStore.h"
#include "game/core/Advertising.h"
#include "tests/support/FakeAdvertising.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using testing_support::FixtureContent;
using testing_support::TestWorld;

using testing_support::FakeAdvertising;

class AdPacingTest : public ::testing::Test {
 protected:
  void SetUp() override { AdvertisingManager::SetCurrent(&ads); }
  void TearDown() override { AdvertisingManager::SetCurrent(nullptr); }

  int Requests() { return engine::EventLog::Count("ad_requested"); }

  TestWorld w{FixtureContent("gamestate")};
  // Destroyed before w, being declared after it; TearDown has already cleared the global pointer
  // by then.
  FakeAdvertising ads;
};

TEST_F(AdPacingTest, TheThirdActionRequestsAnInterstitialAndStartsOver) {
  // Seeding 2 makes the next call the third action: 2 becomes 3, the default threshold, so one
  // request goes out and 0 is stored.
  engine::Prefs().SetInt("Screwdriver", 2);
  AdvanceAdCounter("Screwdriver");
  EXPECT_EQ(ads.interstitials, 1);
  EXPECT_EQ(Requests(), 1);
  // The last event being a preference write shows that the counter is reset after the request, not
  // before it.
  EXPECT_EQ(engine::EventLog::Entries().back().event, "pref_written");
  // The fallback of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(engine::Prefs().GetInt("Screwdriver", -1), 0);
  const auto& request = *std::find_if(engine::EventLog::Entries().begin(),
                                      engine::EventLog::Entries().end(),
                                      [](const auto& e) { return e.event == "ad_requested"; });
  EXPECT_EQ(request.fields, (nlohmann::json{{"format", "interstitial"}}));

  // Counters of different actions are independent.
  AdvanceAdCounter("Screwdriver");
  AdvanceAdCounter("KeyRed");
  AdvanceAdCounter("KeyRed");
  EXPECT_EQ(engine::Prefs().GetInt("Screwdriver"), 1);
  EXPECT_EQ(engine::Prefs().GetInt("KeyRed"), 2);
  EXPECT_EQ(ads.interstitials, 1);
}

TEST_F(AdPacingTest, OpeningDoorsCountsToFour) {
  // With a threshold of 4 the stored values run 1, 2, 3 without a request; the fourth call
  // requests and stores 0.
  for (int expected = 1; expected <= 3; ++expected) {
    AdvanceAdCounter("Open_Door", kOpenDoorAdThreshold);
    EXPECT_EQ(engine::Prefs().GetInt("Open_Door"), expected);
  }
  EXPECT_EQ(ads.interstitials, 0);
  AdvanceAdCounter("Open_Door", kOpenDoorAdThreshold);
  EXPECT_EQ(ads.interstitials, 1);
  EXPECT_EQ(engine::Prefs().GetInt("Open_Door", -1), 0);
}

TEST_F(AdPacingTest, WithoutAManagerTheRequestIsSkippedButTheCounterStillResets) {
  AdvertisingManager::SetCurrent(nullptr);
  engine::Prefs().SetInt("Screwdriver", 2);
  AdvanceAdCounter("Screwdriver");
  EXPECT_EQ(Requests(), 0);
  EXPECT_EQ(engine::Prefs().GetInt("Screwdriver", -1), 0);
}

TEST_F(AdPacingTest, CountersSurviveSceneLoadsAndRestarts) {
  ASSERT_TRUE(w->LoadSceneNow("level1"));
  AdvanceAdCounter("Screwdriver");
  AdvanceAdCounter("Screwdriver");
  // The app ends and starts again: the store is read back from its file.
  engine::OpenPrefs(w.DataDir());
  ASSERT_TRUE(w->LoadSceneNow("level2"));
  EXPECT_EQ(engine::Prefs().GetInt("Screwdriver"), 2);
  EXPECT_EQ(ads.interstitials, 0);
  AdvanceAdCounter("Screwdriver");
  EXPECT_EQ(ads.interstitials, 1);
  EXPECT_EQ(engine::Prefs().GetInt("Screwdriver", -1), 0);
}

// The manager behaviour registers itself; once its object is gone the registration is too.
TEST_F(AdPacingTest, AManagerComponentThatIsFreedIsNoLongerCalled) {
  // One object is both component and manager, so destroying its holder also ends the registered
  // manager's life.
  struct AdsBehaviour : engine::Behaviour, FakeAdvertising {};
  engine::GameObject* holder = w->CreateObject("Ads");
  auto* manager = holder->AddComponent<AdsBehaviour>();
  AdvertisingManager::SetCurrent(manager);
  RequestInterstitial();
  EXPECT_EQ(manager->interstitials, 1);
  w->Destroy(holder);
  w.Run(1);
  EXPECT_EQ(AdvertisingManager::Current(), nullptr);
  RequestInterstitial();
  // The count stays at 1 because a request without a manager logs no event.
  EXPECT_EQ(Requests(), 1);
}

}  // namespace
}  // namespace game
