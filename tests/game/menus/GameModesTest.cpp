// The game-mode screen: the balance, the ghost button's price, one reward per visit, the whole
// balance spent on the ghost mode, and one load a second after the start however often pressed.
#include "game/menus/GameModes.h"

#include "engine/core/EventLog.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "tests/engine/platform/PlatformTestSupport.h"
#include "tests/game/menus/MenuTestSupport.h"
#include "tests/support/FakeAdvertising.h"

#include <functional>

namespace game {
namespace {

using engine::test::EventsNamed;
using menus_test::MenuTest;

// A manager whose rewarded advertisements are always ready and always watched to the end.
struct RewardingAdvertising : testing_support::FakeAdvertising {
  int rewarded = 0;
  void ShowRewardedAd(std::function<void()> reward, std::function<void()>) override {
    ++rewarded;
    // The reward runs inside the call, before it returns, so the new balance can be checked
    // straight after the click.
    if (reward) reward();
  }
};

class GameModesTest : public MenuTest {
 protected:
  // One visit of the screen.
  void Visit() {
    Load("gamemodes");
  }
  GameModes& Modes() { return *W().Find("GameModes")->GetComponent<GameModes>(); }
  bool GhostClickable() { return W().Find("ButtonGhost")->GetComponent<engine::Button>()->interactable; }
  // Counts the scene_loaded entries in the event log with this name, each match adding 1; clear
  // the log first to count from a given moment.
  size_t LoadsOf(const std::string& scene) {
    size_t n = 0;
    for (auto& e : EventsNamed("scene_loaded")) n += e.fields["name"] == scene;
    return n;
  }
};

TEST_F(GameModesTest, AFirstVisitShowsNoCoinsAndALockedGhostAndChoosesClassic) {
  // Set to the other mode first, so the 1 found after the visit can only have come from the
  // screen.
  VariblesGlobal::GameMode = 0;
  Visit();
  EXPECT_EQ(TextOf("TextCoins"), "0");
  EXPECT_FALSE(GhostClickable());
  EXPECT_EQ(VariblesGlobal::GameMode, 1);
  // Played directly instead of through Click, which expects exit code 0 and would fail the test.
  // Here the refused press is the wanted result.
  testing_support::ScriptResult press = testing_support::PlayScript(W(), "ui ButtonGhost\n", "press.script", kDt);
  EXPECT_EQ(press.exitCode, 1);
  EXPECT_NE(press.message.find("not interactable"), std::string::npos) << press.message;
}

TEST_F(GameModesTest, ThreeRewardsInThreeVisitsUnlockTheGhostOnTheThird) {
  RewardingAdvertising ads;
  AdvertisingManager::SetCurrent(&ads);
  // Each reward adds 100 to the balance kept under "lock", which outlives the reloaded scene: 100,
  // 200, then 300, where the ghost opens. The button hidden by one reward is back with the next
  // visit.
  for (int visit = 1; visit <= 3; ++visit) {
    Visit();
    EXPECT_FALSE(GhostClickable()) << "visit " << visit << " before the reward";
    Click("rewardButton");
    EXPECT_EQ(engine::Prefs().GetInt("lock"), 100 * visit);
    EXPECT_EQ(TextOf("TextCoins"), std::to_string(100 * visit));
    EXPECT_EQ(GhostClickable(), visit == 3) << "visit " << visit;
    EXPECT_EQ(W().Find("rewardButton"), nullptr) << "one reward per visit";
  }
  EXPECT_EQ(ads.rewarded, 3);
  // The next visit starts with the ghost open.
  Visit();
  EXPECT_TRUE(GhostClickable());
}

TEST_F(GameModesTest, TheGhostModeSpendsTheWholeBalance) {
  // More than the 300 that opens the ghost, so spending everything can be told from paying a
  // price: a price of 300 would leave 100.
  engine::Prefs().SetInt("lock", 400);
  Visit();
  EXPECT_TRUE(GhostClickable());
  EXPECT_EQ(TextOf("TextCoins"), "400");
  Click("ButtonGhost");
  // The key is removed, not stored as 0; the 0 read next is the default for a missing key.
  EXPECT_FALSE(engine::Prefs().HasKey("lock"));
  EXPECT_EQ(engine::Prefs().GetInt("lock"), 0);
  EXPECT_EQ(VariblesGlobal::GameMode, 0);
  EXPECT_FALSE(W().FindIncludingInactive("lockimg")->ActiveSelf());
  EXPECT_EQ(TextOf("TextCoins"), "400") << "the label is not refreshed before the scene changes";
  // Just past the one-second delay. The mode is checked again afterwards because the level must
  // start with the ghost mode still chosen.
  RunSeconds(1.1f);
  EXPECT_EQ(SceneName(), "level1");
  EXPECT_EQ(VariblesGlobal::GameMode, 0);
}

TEST_F(GameModesTest, AStartLoadsTheLevelOnceOneSecondLaterHoweverOftenPressed) {
  testing_support::FakeAdvertising ads;
  AdvertisingManager::SetCurrent(&ads);
  Visit();
  // Drops the entries of the visit itself, so that LoadsOf counts only what the two presses bring.
  engine::EventLog::Clear();
  Click("ButtonClassic");
  Click("ButtonClassic");
  // The two runs bracket the delay: 0.9 s is still before the load, 1.2 s in all is after it. The
  // second press must neither add a load nor be refused its interstitial.
  RunSeconds(0.9f);
  EXPECT_EQ(SceneName(), "gamemodes") << "not before a second has passed";
  EXPECT_EQ(Modes().state, 1);
  RunSeconds(0.3f);
  EXPECT_EQ(SceneName(), "level1");
  EXPECT_EQ(LoadsOf("level1"), 1u);
  EXPECT_EQ(ads.interstitials, 2) << "each start asks for an interstitial";
}

TEST_F(GameModesTest, WithoutAReadyAdvertisementTheNoVideoPanelShowsAndNothingIsEarned) {
  Visit();  // no advertising manager: nothing is ever ready
  Click("rewardButton");
  EXPECT_NE(W().Find("internetCheck"), nullptr);
  EXPECT_EQ(TextOf("TextNoVideo"), "Video is not ready.");
  EXPECT_EQ(engine::Prefs().GetInt("lock"), 0);
  EXPECT_NE(W().FindIncludingInactive("rewardButton"), nullptr);
  // The press is logged as a request even though nothing could be shown. The size is asserted
  // because the next line reads entry 0.
  ASSERT_EQ(EventsNamed("ad_requested").size(), 1u);
  EXPECT_EQ(EventsNamed("ad_requested")[0].fields["format"], "rewarded");
  Click("ButtonNoVideoOk");
  EXPECT_EQ(W().Find("internetCheck"), nullptr);
}

TEST_F(GameModesTest, ARewardThatArrivesAfterTheScreenIsGoneIsDropped) {
  // Keeps the reward instead of running it, so the test can choose the moment it arrives.
  struct LateAdvertising : testing_support::FakeAdvertising {
    std::function<void()> pending;
    void ShowRewardedAd(std::function<void()> reward, std::function<void()>) override { pending = reward; }
  } ads;
  AdvertisingManager::SetCurrent(&ads);
  Visit();
  Click("rewardButton");
  Click("ButtonBack");
  Step();
  ASSERT_EQ(SceneName(), "MainMenu");
  // The screen that asked was destroyed with its scene, so the stored callback has to notice that
  // and do nothing. Paid out as usual, it would have left 100.
  ads.pending();
  EXPECT_EQ(engine::Prefs().GetInt("lock"), 0);
}

}  // namespace
}  // namespace game
