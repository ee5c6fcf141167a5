// The house advertisements on the game's own catalogue and panels.
#include "engine/ui/HouseAds.h"

#include "engine/core/EventLog.h"
#include "engine/platform/AppServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>

namespace engine {
namespace {

using testing_support::GameContent;
using testing_support::TestWorld;

// One frame of a tenth of a second, so a frame count reads as tenths: w.Run(25, kDt) plays 2.5 s.
constexpr float kDt = 0.1f;

// The service owns the HouseAds under test and the fixture keeps a plain pointer to it. Each ad
// event that arrives lands in one list, so a test acts, runs frames and then counts what was
// reported.
class HouseAdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AppServices::SetAssumeOnline(true);
    ContentErrors errors;
    const nlohmann::json* catalogue = w.GetContent().ReadJson("ads.json", errors);
    ASSERT_NE(catalogue, nullptr);
    auto sdk = std::make_unique<HouseAds>(w.World(), *catalogue);
    // Taken before the move below, which leaves sdk empty.
    ads = sdk.get();
    AdvertisingService::Of(w.World())->SetSdk(std::move(sdk));
    // Listens to both formats and all eight event types, so a count of 0 means the event did not
    // happen and not that nobody listened.
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded}) {
      for (AdEventType t : {AdEventType::Loaded, AdEventType::LoadFailed, AdEventType::DisplayFailed,
                            AdEventType::Displayed, AdEventType::Clicked, AdEventType::Hidden,
                            AdEventType::RewardReceived, AdEventType::RevenuePaid}) {
        ads->On(f, t, [this](const AdEvent& e) { events.push_back(e); });
      }
    }
    // Comes after the subscriptions so that nothing reported from here on is lost.
    ads->Initialize();
    w.Run(1, kDt);
  }
  // AppServices keeps static state, which would otherwise carry the assumed connection into the
  // next test.
  void TearDown() override { AppServices::Reset(); }

  // Counts over the whole test and not since the last call, so a second failure makes the count 2.
  // Each comparison adds 0 or 1.
  int Count(AdFormat format, AdEventType type) const {
    int n = 0;
    for (auto& e : events) n += e.format == format && e.type == type;
    return n;
  }
  // Runs 0.8 s for the fill and then one frame for the panel to appear. An ASSERT in here leaves
  // this helper and not the calling test, which goes on with the failure recorded.
  void LoadAndShow(AdFormat format) {
    ads->Load(format, "unit");
    w.Run(8, kDt);
    ASSERT_TRUE(ads->IsReady(format, "unit"));
    ads->Show(format, "unit");
    w.Run(1, kDt);
    ASSERT_NE(ads->Panel(), nullptr);
  }
  // The path runs down from the panel, as in "AdCard/AdTitle". Gives null when the object or its
  // Text is not there, but the panel itself must exist.
  Text* PanelText(const char* path) {
    Transform* t = ads->Panel()->transform.Find(path);
    return t ? t->GetGameObject().GetComponent<Text>() : nullptr;
  }
  Button* PanelButton(const char* path) {
    Transform* t = ads->Panel()->transform.Find(path);
    return t ? t->GetGameObject().GetComponent<Button>() : nullptr;
  }

  TestWorld w{GameContent()};
  HouseAds* ads = nullptr;
  // In order of arrival, so back() is the latest event.
  std::vector<AdEvent> events;
};

TEST_F(HouseAdsTest, TheCatalogueHasCardsForTheGame) {
  EXPECT_GE(ads->CardCount(), 3u);
  // The countdown test below counts its frames against these 5 seconds.
  EXPECT_EQ(ads->RewardSeconds(), 5.0f);
}

TEST_F(HouseAdsTest, ALoadFillsAfterAMomentOnlyWithTheNetwork) {
  // Drops the assumed connection that SetUp asked for before going offline.
  AppServices::Reset();
  AppServices::SetOffline(true);
  ads->Load(AdFormat::Interstitial, "unit");
  w.Run(10, kDt);
  EXPECT_EQ(Count(AdFormat::Interstitial, AdEventType::LoadFailed), 1);
  EXPECT_EQ(events.back().error.codeName, "NoNetwork");
  EXPECT_FALSE(ads->IsReady(AdFormat::Interstitial, "unit"));

  // The network gone while the fill runs fails it too.
  AppServices::SetOffline(false);
  AppServices::SetAssumeOnline(true);
  ads->Load(AdFormat::Interstitial, "unit");
  // 0.2 s in, the fill is still running. Cutting the network now and playing 0.5 s more takes it
  // past its end.
  w.Run(2, kDt);
  EXPECT_FALSE(ads->IsReady(AdFormat::Interstitial, "unit")) << "not before fillSeconds";
  AppServices::SetOffline(true);
  w.Run(5, kDt);
  // The failure from the first part of the test is still in the list, hence 2.
  EXPECT_EQ(Count(AdFormat::Interstitial, AdEventType::LoadFailed), 2);

  AppServices::SetOffline(false);
  // A failed load is not retried by itself here; a fresh Load is what fills.
  ads->Load(AdFormat::Interstitial, "unit");
  w.Run(8, kDt);
  EXPECT_TRUE(ads->IsReady(AdFormat::Interstitial, "unit"));
  // One in the whole test: neither of the two failed loads reported a Loaded as well.
  EXPECT_EQ(Count(AdFormat::Interstitial, AdEventType::Loaded), 1);
}

TEST_F(HouseAdsTest, ShowingWithNothingReadyFailsTheDisplay) {
  // No Load came first. The refusal arrives as an event once a frame has run, and no panel is
  // built.
  ads->Show(AdFormat::Rewarded, "unit");
  w.Run(1, kDt);
  EXPECT_EQ(Count(AdFormat::Rewarded, AdEventType::DisplayFailed), 1);
  EXPECT_EQ(ads->Panel(), nullptr);
}

TEST_F(HouseAdsTest, AnInterstitialShowsACardOverTheGameUntilClosed) {
  LoadAndShow(AdFormat::Interstitial);
  EXPECT_EQ(Count(AdFormat::Interstitial, AdEventType::Displayed), 1);
  EXPECT_EQ(EventLog::Count("ad_shown"), 1);
  GameObject* panel = ads->Panel();
  EXPECT_TRUE(panel->IsPersistent()) << "a level may load under it";
  // Stops the test before the next line would follow a null pointer.
  ASSERT_NE(PanelText("AdCard/AdTitle"), nullptr);
  EXPECT_FALSE(PanelText("AdCard/AdTitle")->text.empty());

  // A click on the card reports Clicked but leaves the advertisement open; closing is left to
  // AdClose.
  PanelButton("AdCard")->Click();
  w.Run(1, kDt);
  EXPECT_EQ(Count(AdFormat::Interstitial, AdEventType::Clicked), 1);
  EXPECT_EQ(Count(AdFormat::Interstitial, AdEventType::Hidden), 0);

  // Made while the panel still lives, because a Ref turns false once its object is destroyed and
  // the plain pointer would then dangle.
  Ref<GameObject> panelRef(panel);
  PanelButton("AdClose")->Click();
  w.Run(1, kDt);
  EXPECT_EQ(Count(AdFormat::Interstitial, AdEventType::Hidden), 1);
  EXPECT_FALSE(panelRef);
  EXPECT_EQ(ads->Panel(), nullptr);
}

TEST_F(HouseAdsTest, ARewardedOneRewardsOnlyOnceItsCountdownHasRunOut) {
  LoadAndShow(AdFormat::Rewarded);
  ASSERT_NE(PanelText("AdCountdown"), nullptr);
  EXPECT_EQ(PanelText("AdCountdown")->text, "Reward in 5 s");
  w.Run(25, kDt);  // 2.5 s
  // 5 s less 2.5 s leaves about 2.5 s, which the text shows as 3.
  EXPECT_EQ(PanelText("AdCountdown")->text, "Reward in 3 s");
  EXPECT_EQ(Count(AdFormat::Rewarded, AdEventType::RewardReceived), 0);
  // 25 and 26 frames make 5.1 s, a frame more than the countdown needs, so rounding in the summed
  // steps cannot hold the reward back.
  w.Run(26, kDt);
  EXPECT_EQ(Count(AdFormat::Rewarded, AdEventType::RewardReceived), 1);
  EXPECT_EQ(PanelText("AdCountdown")->text, "Reward earned!");
  // Two more seconds with the panel still open must not pay the reward again.
  w.Run(20, kDt);
  EXPECT_EQ(Count(AdFormat::Rewarded, AdEventType::RewardReceived), 1) << "once";
  PanelButton("AdClose")->Click();
  w.Run(1, kDt);
  EXPECT_EQ(Count(AdFormat::Rewarded, AdEventType::Hidden), 1);
}

TEST_F(HouseAdsTest, ClosingARewardedOneEarlyRewardsNothing) {
  LoadAndShow(AdFormat::Rewarded);
  // Closes after 2 s of the 5, then plays another 6 s, so a countdown that went on running behind
  // the closed panel would show up as a reward.
  w.Run(20, kDt);
  PanelButton("AdClose")->Click();
  w.Run(60, kDt);
  EXPECT_EQ(Count(AdFormat::Rewarded, AdEventType::RewardReceived), 0);
  EXPECT_EQ(Count(AdFormat::Rewarded, AdEventType::Hidden), 1);
}

TEST_F(HouseAdsTest, ThePanelStaysOverASceneLoadAndAPausedGameStillCountsDown) {
  LoadAndShow(AdFormat::Rewarded);
  // Would turn false if the scene load took the panel with it.
  Ref<GameObject> panel(ads->Panel());
  w->LoadScene("loading");
  // Game time stands still from here, so the countdown can reach its end only on unscaled time. 60
  // frames are 6 s against the 5 needed.
  w->time.timeScale = 0.0f;
  w.Run(60, kDt);
  EXPECT_TRUE(panel);
  EXPECT_EQ(Count(AdFormat::Rewarded, AdEventType::RewardReceived), 1);
}

TEST(HouseAdsCatalogueTest, ACatalogueWithoutCardsFillsNothing) {
  TestWorld w{GameContent()};
  // With the network assumed, the failure has to come from the empty catalogue: NoFill and not
  // NoNetwork.
  AppServices::SetAssumeOnline(true);
  // Neither entry makes a card: 42 is not an object and the other has a body but no title.
  HouseAds ads(w.World(), nlohmann::json{{"cards", nlohmann::json::array({42, {{"body", "no title"}}})}});
  EXPECT_EQ(ads.CardCount(), 0u);
  std::vector<AdEvent> failures;
  ads.On(AdFormat::Interstitial, AdEventType::LoadFailed, [&](const AdEvent& e) { failures.push_back(e); });
  ads.Initialize();
  ads.Load(AdFormat::Interstitial, "unit");
  // This HouseAds was not handed to the advertising service, so the test ticks it and delivers its
  // events by hand, for 1 s in all.
  for (int i = 0; i < 10; ++i) {
    ads.Tick(0.1f);
    ads.DeliverEvents();
  }
  // Checks for exactly one failure before the next line reads it.
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].error.codeName, "NoFill");
  AppServices::Reset();
}

TEST(HouseAdsCatalogueTest, ABadNumberIsNamedAndTheDefaultKept) {
  TestWorld w{GameContent()};
  // Must exist before the HouseAds, whose constructor reads the catalogue and writes the messages.
  testing_support::CapturedLog log;
  // One number is out of range and the other is of the wrong type. Each falls back to its own
  // default, and the card is still taken, a title being enough for it.
  HouseAds ads(w.World(), nlohmann::json{{"rewardSeconds", -3}, {"fillSeconds", "soon"},
                                        {"cards", nlohmann::json::array({{{"title", "A card"}}})}});
  EXPECT_EQ(ads.RewardSeconds(), 5.0f);
  EXPECT_EQ(ads.CardCount(), 1u);
  EXPECT_TRUE(log.Has("ads.json: rewardSeconds: must be a number of seconds from 1 to 120; keeping 5")) << log.All();
  EXPECT_TRUE(log.Has("ads.json: fillSeconds: must be a number of seconds from 0 to 60; keeping 0.5")) << log.All();
}

TEST(HouseAdsCatalogueTest, TextsFollowTheSystemLanguageWithEnglishAsFallback) {
  nlohmann::json text = {{"English", "Hello"}, {"German", "Hallo"}};
  AppServices::SetLanguageOverride("German");
  EXPECT_EQ(HouseAds::PickText(text), "Hallo");
  // The table has no Japanese entry, so the English one is used.
  AppServices::SetLanguageOverride("Japanese");
  EXPECT_EQ(HouseAds::PickText(text), "Hello");
  // A plain string serves every language as it is; a value that is neither a string nor a table
  // gives an empty text.
  EXPECT_EQ(HouseAds::PickText("plain"), "plain");
  EXPECT_EQ(HouseAds::PickText(42), "");
  // The language override is static too and would outlast this test.
  AppServices::Reset();
}

}  // namespace
}  // namespace engine
