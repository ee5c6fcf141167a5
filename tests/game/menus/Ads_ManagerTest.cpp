/*
 * Runs Ads_Manager in a test world against a scripted advertising SDK and checks what it asks of
 * the SDK, logs and reports back. The manager starts the SDK, loads both ad formats once it is
 * initialised, and loads again after a close, a failed show or, with a growing delay, a failed
 * load. SDK events reach it as the world runs, so the tests step frames between an SDK action and
 * its check. The last tests cover the single manager kept in each world and an account in the
 * wrong format.
 */
#include "game/menus/Ads_Manager.h"

#include "engine/core/EventLog.h"
#include "tests/game/menus/AdsTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

namespace game {
namespace {

using engine::AdFormat;
using engine::ScriptedAdSdk;
using testing_support::CapturedLog;
using testing_support::FixtureContent;
using testing_support::TestWorld;

// Twenty frames make one second of game time.
constexpr float kDt = 0.05f;

// Members are built in this order and destroyed in reverse: the log captures from before the world
// exists until after it is gone, and sdk refers to an object the world owns. The scripted SDK is
// installed before any manager is created, so a starting manager finds it. The current manager is
// cleared around each test so that none carries over.
class Ads_ManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { AdvertisingManager::SetCurrent(nullptr); }
  void TearDown() override { AdvertisingManager::SetCurrent(nullptr); }

  Ads_Manager& StartManager() {
    Ads_Manager* m = w->CreateObject("Ads_Manager")->AddComponent<Ads_Manager>();
    w.Run(3, kDt);  // start, initialised, loaded
    return *m;
  }

  CapturedLog log;
  TestWorld w{FixtureContent("services")};
  ScriptedAdSdk& sdk = testing_support::InstallScriptedAds(w.World());
};

TEST_F(Ads_ManagerTest, StartsTheSdkWithTheConfiguredAccountAndLoadsBothFormats) {
  Ads_Manager& m = StartManager();
  EXPECT_EQ(AdvertisingManager::Current(), &m);
  EXPECT_EQ(sdk.initializeCalls, 1);
  EXPECT_EQ(sdk.sdkKey.size(), 86u);
  EXPECT_EQ(m.InterstitialAdUnitId, "00112233445566aa");
  EXPECT_EQ(m.RewardedAdUnitId, "ffeeddccbbaa9988");
  EXPECT_TRUE(sdk.IsReady(AdFormat::Interstitial, m.InterstitialAdUnitId));
  EXPECT_TRUE(sdk.IsReady(AdFormat::Rewarded, m.RewardedAdUnitId));
  EXPECT_TRUE(log.Has("Advertising SDK initialised"));
  EXPECT_TRUE(log.Has("Interstitial loaded"));
  EXPECT_TRUE(log.Has("Rewarded ad loaded"));
  EXPECT_FALSE(log.Has(sdk.sdkKey)) << "the key is the publisher's secret";
  EXPECT_TRUE(m.GetGameObject().IsPersistent());
}

TEST_F(Ads_ManagerTest, NothingIsLoadedBeforeTheSdkSaysItIsInitialised) {
  // With this off the SDK stays uninitialised until the test calls Initialized(), and a full
  // second of frames must pass without a load.
  sdk.autoInitialize = false;
  StartManager();
  w.Run(20, kDt);
  EXPECT_EQ(sdk.Of(AdFormat::Interstitial).loadCalls, 0);
  EXPECT_EQ(sdk.Of(AdFormat::Rewarded).loadCalls, 0);
  sdk.Initialized();
  w.Run(2, kDt);
  EXPECT_EQ(sdk.Of(AdFormat::Interstitial).loadCalls, 1);
  EXPECT_EQ(sdk.Of(AdFormat::Rewarded).loadCalls, 1);
}

TEST_F(Ads_ManagerTest, RetryDelayDoublesUpToSixtyFourSeconds) {
  // The expected delay is 2 to the power of the failure count, capped at 64: 3 failures give 8 s,
  // and 50 still give 64 s. These powers of two are exact in float, so plain equality holds.
  const std::pair<int, float> cases[] = {{1, 2}, {2, 4}, {3, 8}, {4, 16}, {5, 32}, {6, 64}, {7, 64}, {50, 64}};
  for (auto [failures, seconds] : cases) EXPECT_EQ(Ads_Manager::RetryDelay(failures), seconds) << failures;
}

// Game times of the SDK's load calls for `format` while the world runs for `seconds`.
std::vector<double> LoadTimes(TestWorld& w, ScriptedAdSdk& sdk, AdFormat format, float seconds,
                              std::vector<double>* otherFormat = nullptr) {
  // Compares the SDK's call counters after each step, so a recorded time is the world's time after
  // the step that made the load. The counters are sampled before the first step, which leaves out
  // loads made earlier. If otherFormat is given, it receives the other format's times from the
  // same run.
  std::vector<double> times;
  AdFormat other = format == AdFormat::Interstitial ? AdFormat::Rewarded : AdFormat::Interstitial;
  int seen = sdk.Of(format).loadCalls, seenOther = sdk.Of(other).loadCalls;
  double end = w->time.preciseTime() + seconds;
  while (w->time.preciseTime() < end) {
    w->Step(kDt);
    for (; seen < sdk.Of(format).loadCalls; ++seen) times.push_back(w->time.preciseTime());
    for (; seenOther < sdk.Of(other).loadCalls; ++seenOther) {
      if (otherFormat) otherFormat->push_back(w->time.preciseTime());
    }
  }
  return times;
}

std::vector<double> Gaps(const std::vector<double>& times) {
  std::vector<double> gaps;
  // A list of n times gives n - 1 gaps, and an empty list gives none; {1, 3, 7} gives {2, 4}.
  for (size_t i = 1; i < times.size(); ++i) gaps.push_back(times[i] - times[i - 1]);
  return gaps;
}

TEST_F(Ads_ManagerTest, FailedLoadsBackOffTwoFourEightUpToSixtyFourAndASuccessResetsTheSeries) {
  // Both formats fail seven times in a row, then load.
  sdk.Of(AdFormat::Interstitial).loadFailuresLeft = 7;
  sdk.Of(AdFormat::Rewarded).loadFailuresLeft = 7;
  // StartManager() would not do here: its three frames would pass before the counting starts, and
  // the first load would be missed.
  Ads_Manager* m = w->CreateObject("Ads_Manager")->AddComponent<Ads_Manager>();
  std::vector<double> rewarded;
  // The delays add up to 2 + 4 + 8 + 16 + 32 + 64 + 64 = 190 s, so 200 s hold all seven reloads
  // with room for the frames between.
  std::vector<double> interstitial = LoadTimes(w, sdk, AdFormat::Interstitial, 200, &rewarded);

  const double expected[] = {2, 4, 8, 16, 32, 64, 64};
  for (const auto* times : {&interstitial, &rewarded}) {
    std::vector<double> gaps = Gaps(*times);
    ASSERT_EQ(gaps.size(), 7u) << "seven failures, seven reloads, the last one succeeds";
    // Each reload comes one frame after its delay (the failure is delivered the frame after
    // the load).
    for (size_t i = 0; i < gaps.size(); ++i) EXPECT_NEAR(gaps[i], expected[i], 2 * kDt) << "reload " << i + 1;
  }
  EXPECT_EQ(log.Count("Interstitial failed to load with error code: NoFill"), 7);
  EXPECT_EQ(log.Count("Rewarded ad failed to load with error code: NoFill"), 7);
  EXPECT_EQ(m->interstitialRetryAttempt, 0);
  EXPECT_EQ(m->rewardedRetryAttempt, 0);
  EXPECT_TRUE(sdk.IsReady(AdFormat::Interstitial, ""));

  // After the success a new failure waits 2 s again, not 128.
  m->ShowInterstitial();
  w.Run(2, kDt);
  // Set before Finish, because closing the ad triggers the load that is to fail.
  sdk.Of(AdFormat::Interstitial).loadFailuresLeft = 1;
  sdk.Finish(AdFormat::Interstitial, true);
  std::vector<double> again = LoadTimes(w, sdk, AdFormat::Interstitial, 5);
  // These are the load after the close and its retry. Had the series gone on, the retry would wait
  // 64 s and fall outside the 5 s window.
  ASSERT_EQ(again.size(), 2u);
  EXPECT_NEAR(again[1] - again[0], 2.0, 2 * kDt);
}

TEST_F(Ads_ManagerTest, AnInterstitialShowsOnlyWhenReadyAndEveryCloseOrFailedShowLoadsTheNext) {
  // Loads now stay pending until CompleteLoads() is called, which lets the test ask for an ad that
  // is not ready.
  sdk.autoCompleteLoads = false;
  Ads_Manager& m = StartManager();
  m.ShowInterstitial();  // still loading: ignored
  EXPECT_EQ(sdk.Of(AdFormat::Interstitial).showCalls, 0);

  sdk.CompleteLoads();
  w.Run(1, kDt);
  m.ShowInterstitial();
  w.Run(1, kDt);
  // Exactly one: the request made while the ad was loading was dropped, not kept for later.
  EXPECT_EQ(sdk.Of(AdFormat::Interstitial).showCalls, 1);
  EXPECT_EQ(engine::EventLog::Count("ad_shown"), 1);
  EXPECT_TRUE(log.Has("Interstitial revenue paid"));

  int loads = sdk.Of(AdFormat::Interstitial).loadCalls;
  sdk.Finish(AdFormat::Interstitial, true);
  w.Run(1, kDt);
  EXPECT_TRUE(log.Has("Interstitial dismissed"));
  EXPECT_EQ(sdk.Of(AdFormat::Interstitial).loadCalls, loads + 1) << "loaded again at once";

  // The next ad has to be ready first, or ShowInterstitial() would be ignored and the show failure
  // never reached.
  sdk.CompleteLoads();
  w.Run(1, kDt);
  sdk.Of(AdFormat::Interstitial).showFailuresLeft = 1;
  m.ShowInterstitial();
  w.Run(1, kDt);
  EXPECT_TRUE(log.Has("Interstitial failed to display with error code: FullscreenAdAlreadyShowing"));
  EXPECT_EQ(sdk.Of(AdFormat::Interstitial).loadCalls, loads + 2);
}

TEST_F(Ads_ManagerTest, ARewardedRequestWithNoneReadyRunsTheFailureInTheSameCall) {
  sdk.Of(AdFormat::Rewarded).loadFailuresLeft = 100;
  Ads_Manager& m = StartManager();
  int rewards = 0, failures = 0;
  m.ShowRewardedAd([&] { ++rewards; }, [&] { ++failures; });
  // Checked before another frame runs, so the failure action must have been called inside
  // ShowRewardedAd itself. The ten frames that follow show that neither action comes later.
  EXPECT_EQ(failures, 1);
  w.Run(10, kDt);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(sdk.Of(AdFormat::Rewarded).showCalls, 0);
}

TEST_F(Ads_ManagerTest, TheRewardActionRunsOnlyWhenTheAdWasWatchedToTheEnd) {
  Ads_Manager& m = StartManager();
  int rewards = 0, failures = 0;
  m.ShowRewardedAd([&] { ++rewards; }, [&] { ++failures; });
  w.Run(1, kDt);
  EXPECT_TRUE(log.Has("Rewarded ad displayed"));
  int loads = sdk.Of(AdFormat::Rewarded).loadCalls;
  sdk.Finish(AdFormat::Rewarded, /*watchedToEnd=*/true, /*clicked=*/true);
  w.Run(1, kDt);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(failures, 0);
  EXPECT_TRUE(log.Has("Rewarded ad clicked"));
  EXPECT_TRUE(log.Has("Rewarded ad received reward"));
  EXPECT_GT(sdk.Of(AdFormat::Rewarded).loadCalls, loads) << "a new one is loaded";

  // Closed early: neither action, and the next one is loaded.
  w.Run(2, kDt);
  // The two frames before this let the reload finish. Without a ready ad this call would run the
  // failure action at once, and the check for no failures below would break.
  m.ShowRewardedAd([&] { ++rewards; }, [&] { ++failures; });
  w.Run(1, kDt);
  loads = sdk.Of(AdFormat::Rewarded).loadCalls;
  sdk.Finish(AdFormat::Rewarded, /*watchedToEnd=*/false);
  w.Run(1, kDt);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(sdk.Of(AdFormat::Rewarded).loadCalls, loads + 1);
}

TEST_F(Ads_ManagerTest, ARewardActionThatThrowsIsCaughtAndLoggedAndTheManagerGoesOn) {
  Ads_Manager& m = StartManager();
  m.ShowRewardedAd([] { throw std::runtime_error("the screen broke"); }, [] {});
  w.Run(1, kDt);
  sdk.Finish(AdFormat::Rewarded, true);
  // These frames deliver the reward and also let the next ad load, which the second request needs.
  w.Run(2, kDt);
  EXPECT_EQ(log.Count("Error in Method Invoke...."), 1);

  int rewards = 0;
  m.ShowRewardedAd([&] { ++rewards; }, [] {});
  w.Run(1, kDt);
  sdk.Finish(AdFormat::Rewarded, true);
  w.Run(1, kDt);
  EXPECT_EQ(rewards, 1);
}

TEST_F(Ads_ManagerTest, ARewardWithNoRememberedActionIsLoggedToo) {
  StartManager();
  // The SDK reports a reward nobody asked for.
  sdk.Post({engine::AdEventType::RewardReceived, AdFormat::Rewarded, "", {}});
  w.Run(1, kDt);
  EXPECT_EQ(log.Count("Error in Method Invoke...."), 1);
}

TEST_F(Ads_ManagerTest, ALaterCopyRemovesItselfAndTheFirstKeepsServing) {
  ASSERT_TRUE(w->LoadSceneNow("menu"));
  w.Run(3, kDt);
  auto* first = dynamic_cast<Ads_Manager*>(AdvertisingManager::Current());
  ASSERT_NE(first, nullptr);
  // A Ref tests false once its object is destroyed, so the check after the scene load does not
  // depend on a raw pointer that may be stale.
  engine::Ref<Ads_Manager> firstRef(first);

  w->LoadScene("next");
  w.Run(3, kDt);
  ASSERT_NE(w->Find("Marker"), nullptr);
  ASSERT_TRUE(firstRef) << "the first manager outlives the scene load";
  EXPECT_EQ(AdvertisingManager::Current(), first);
  int managers = 0;
  for (engine::GameObject* o : w->AllObjects()) managers += o->GetComponent<Ads_Manager>() != nullptr;
  EXPECT_EQ(managers, 1);
  // The copy in the next scene must not start the SDK a second time.
  EXPECT_EQ(sdk.initializeCalls, 1);

  int rewards = 0;
  // The free function has to reach the surviving manager without being handed one.
  RequestRewardedAd([&] { ++rewards; }, [] {});
  w.Run(1, kDt);
  sdk.Finish(AdFormat::Rewarded, true);
  w.Run(1, kDt);
  EXPECT_EQ(rewards, 1);
}

// The copy removes itself in Awake, while the scene loads at the end of a frame: it must be gone
// by the scene's first frame, not found by name in its place (a monkey run found it still there).
TEST_F(Ads_ManagerTest, TheLaterCopyIsGoneBeforeTheSceneFirstRuns) {
  ASSERT_TRUE(w->LoadSceneNow("menu"));
  w.Run(3, kDt);
  auto* manager = dynamic_cast<Ads_Manager*>(AdvertisingManager::Current());
  ASSERT_NE(manager, nullptr);
  engine::GameObject* first = &manager->GetGameObject();
  w->LoadScene("next");
  w.Run(1, kDt);  // the load happens at the end of this frame
  ASSERT_NE(w->Find("Marker"), nullptr);
  int managers = 0;
  for (engine::GameObject* o : w->AllObjects()) {
    // Catches a copy that is marked for removal but still in the world.
    EXPECT_FALSE(o->IsDestroyPending()) << o->Name();
    managers += o->GetComponent<Ads_Manager>() != nullptr;
  }
  EXPECT_EQ(managers, 1);
  EXPECT_EQ(w->Find(first->Name()), first);
}

TEST(Ads_ManagerWorldsTest, EachManagerRegistersInItsOwnWorldNotInTheCurrentOne) {
  CapturedLog log;
  TestWorld first{FixtureContent("services")};
  TestWorld second{FixtureContent("services")};  // the current world from here on
  auto* firstManager = first->CreateObject("Ads_Manager")->AddComponent<Ads_Manager>();
  first.Run(1, kDt);
  EXPECT_EQ(AdvertisingManager::Of(first.World()), firstManager);
  EXPECT_EQ(AdvertisingManager::Of(second.World()), nullptr);
  // The second world is current and has no manager yet; the first world's manager must not show up
  // here.
  EXPECT_EQ(AdvertisingManager::Current(), nullptr);

  // The second world's own manager is its first one: it stays.
  auto* secondManager = second->CreateObject("Ads_Manager")->AddComponent<Ads_Manager>();
  second.Run(1, kDt);
  EXPECT_EQ(AdvertisingManager::Of(second.World()), secondManager);
  EXPECT_TRUE(secondManager->GetGameObject().IsPersistent());
  EXPECT_EQ(AdvertisingManager::Of(first.World()), firstManager);

  // Gone from its world, it is unregistered there only.
  first->Destroy(&firstManager->GetGameObject());
  first.Run(1, kDt);
  EXPECT_EQ(AdvertisingManager::Of(first.World()), nullptr);
  EXPECT_EQ(AdvertisingManager::Of(second.World()), secondManager);
}

TEST(Ads_ManagerAccountTest, AnAccountInTheWrongFormatKeepsAdvertisingOffWithALogLine) {
  testing_support::TempDir content;
  std::ofstream(content.Path() / "buildlist.json") << "[]";
  std::ofstream(content.Path() / "services.json") << R"({"advertising": {
      "sdkKey": "short-key", "interstitialAdUnitId": "00112233445566AA", "rewardedAdUnitId": "ffeeddccbbaa9988"}})";
  // Created before the world, so that messages from loading the content are captured too.
  CapturedLog log;
  TestWorld w{content.Path()};
  ScriptedAdSdk& sdk = testing_support::InstallScriptedAds(w.World());
  AdvertisingManager::SetCurrent(nullptr);
  Ads_Manager* m = w->CreateObject("Ads_Manager")->AddComponent<Ads_Manager>();
  w.Run(3, kDt);
  EXPECT_EQ(sdk.initializeCalls, 0);
  EXPECT_TRUE(log.Has("services.json: advertising.sdkKey must be 86 letters, digits or \"_\"")) << log.All();
  // The id has 16 digits, but its AA is uppercase. The rewarded id is valid and so is not named,
  // yet the account as a whole is refused.
  EXPECT_TRUE(log.Has("services.json: advertising.interstitialAdUnitId must be 16 lowercase hexadecimal digits"));
  EXPECT_FALSE(log.Has("advertising.rewardedAdUnitId"));
  EXPECT_FALSE(log.Has("short-key")) << "values stay out of the log";
  int failures = 0;
  m->ShowRewardedAd([] {}, [&] { ++failures; });
  EXPECT_EQ(failures, 1);
  // No fixture clears the current manager for this test, so it does so itself.
  AdvertisingManager::SetCurrent(nullptr);
}

}  // namespace
}  // namespace game
