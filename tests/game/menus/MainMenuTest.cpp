// The main menu: the way to the game modes through the loading overlay, the achievements, the
// screens it leads to, and the no-connection panel.
#include "game/menus/StartUiMain.h"

#include "engine/core/EventLog.h"
#include "engine/platform/AppServices.h"
#include "tests/engine/platform/PlatformTestSupport.h"
#include "tests/game/menus/MenuTestSupport.h"
#include "tests/support/FakeAdvertising.h"

namespace game {
namespace {

using engine::test::EventsNamed;
using menus_test::MenuTest;

class MainMenuTest : public MenuTest {
 protected:
  // The menu as a fresh start finds it, its progress file holding these flags.
  void LoadWithAchievements(int a1, int a2, int a3, int a4) {
    // Clears what the previous case left in memory, so that the flags come from the file. The file
    // must be written before the scene loads.
    VariblesGlobal::ResetToProgramStart();
    std::filesystem::create_directories(world->DataDir() / "saves");
    engine::test::WriteText(world->DataDir() / "saves" / "save.txt.json",
                            "{\"Sensitivity\":0.4,\"Level\":0,\"Achievement1\":" + std::to_string(a1) +
                                ",\"Achievement2\":" + std::to_string(a2) + ",\"Achievement3\":" + std::to_string(a3) +
                                ",\"Achievement4\":" + std::to_string(a4) + "}");
    Load("MainMenu");
  }
};

TEST_F(MainMenuTest, StartShowsTheOverlayThenAsksForAnInterstitialAndLoadsTheGameModesOnce) {
  testing_support::FakeAdvertising ads;
  AdvertisingManager::SetCurrent(&ads);
  Load("MainMenu");
  // The menu is loaded a second time so that its start, not the program's defaults, is what
  // empties the hand.
  VariblesGlobal::SelectObject = "Axe";  // something left in hand by a level
  Load("MainMenu");
  EXPECT_EQ(VariblesGlobal::SelectObject, "");
  EXPECT_EQ(VariblesGlobal::SelectObjectOld, "");

  Click("ButtonStart");
  EXPECT_NE(W().Find("PanelLoad"), nullptr);
  EXPECT_EQ(TextOf("TextLoading"), "LOADING...");
  // Calls the method itself rather than pressing the button, so the guard against a second start
  // is tested in StartGame.
  W().Find("GameManager")->GetComponent<StartUiMain>()->StartGame();  // a second press
  EXPECT_EQ(ads.interstitials, 0) << "the overlay shows first";
  RunSeconds(0.5f);
  EXPECT_EQ(SceneName(), "gamemodes");
  // Two starts make one request here, unlike the game-mode screen, where each press asks for its
  // own.
  EXPECT_EQ(ads.interstitials, 1);
  size_t loads = 0;
  for (auto& e : EventsNamed("scene_loaded")) loads += e.fields["name"] == "gamemodes";
  // The log shows repeated loads that the scene's name alone would hide.
  EXPECT_EQ(loads, 1u);
}

// The fixture leaves no manager set, so the start has to skip the interstitial and still go on to
// the load.
TEST_F(MainMenuTest, WithoutAnAdvertisingManagerTheGameModesStillLoad) {
  Load("MainMenu");
  Click("ButtonStart");
  RunSeconds(0.5f);
  EXPECT_EQ(SceneName(), "gamemodes");
  EXPECT_TRUE(EventsNamed("ad_requested").empty());
}

TEST_F(MainMenuTest, TheAchievementsPanelListsTheFourInTheFlagsOrderWithMarksOnlyForTheEarned) {
  struct Case {
    int flags[4];
  };
  // With all flags alike, a mark tied to the wrong flag could go unseen. The mixed case has to
  // keep marks 1 and 4 and lose 2 and 3. Every case loads the menu afresh, because removed marks
  // do not come back within a scene.
  for (Case c : {Case{{1, 1, 1, 1}}, Case{{0, 0, 0, 0}}, Case{{1, 0, 0, 1}}}) {
    LoadWithAchievements(c.flags[0], c.flags[1], c.flags[2], c.flags[3]);
    EXPECT_EQ(W().Find("PanelAchievements"), nullptr) << "hidden as the menu opens";
    Click("ButtonAchievements");
    EXPECT_EQ(TextOf("TextAchive1"), "Escape by car.");
    EXPECT_EQ(TextOf("TextAchive2"), "Escape over the bridge.");
    EXPECT_EQ(TextOf("TextAchive3"), "Escape by boat.");
    EXPECT_EQ(TextOf("TextAchive4"), "Turn on the radio.");
    Step();  // removals take effect at the end of the frame
    for (int n = 0; n < 4; ++n) {
      // The flags count from 0 and the marks from 1: flags[2] decides Acheck3.
      std::string mark = "Acheck" + std::to_string(n + 1);
      EXPECT_EQ(W().Find(mark) != nullptr, c.flags[n] == 1) << mark;
    }
    Click("ButtonCloseAchievements");
    // Closing hides the panel, so the next case again starts from a closed one.
    EXPECT_EQ(W().Find("PanelAchievements"), nullptr);
  }
}

TEST_F(MainMenuTest, TheButtonsLeadToTheirScreensAndBack) {
  struct Case {
    const char* button;
    const char* scene;
    const char* back;
  };
  for (Case c : {Case{"ButtonLanguage", "language", "ButtonBack"}, Case{"ButtonCharacters", "infocharacter", "ButtonBack"}}) {
    Load("MainMenu");
    Click(c.button);
    // The press only asks for the scene; it is in place after a further frame. The same holds for
    // the way back.
    Step();
    EXPECT_EQ(SceneName(), c.scene);
    Click(c.back);
    Step();
    EXPECT_EQ(SceneName(), "MainMenu") << "back from " << c.scene;
  }
}

TEST_F(MainMenuTest, RateOpensTheStorePageAndExitQuits) {
  Load("MainMenu");
  Click("ButtonRate");
  // Asserted, not expected, because the next line reads entry 0 and would be out of range on an
  // empty list.
  ASSERT_EQ(EventsNamed("url_opened").size(), 1u);
  EXPECT_EQ(EventsNamed("url_opened")[0].fields["url"], "https://play.google.com/store/apps/details?id=com.panselhill.game");
  EXPECT_EQ(W().Find("internet_checker_panel"), nullptr);
  // Looked at before the press as well, so that the request found afterwards is the exit button's
  // doing.
  EXPECT_FALSE(engine::AppServices::QuitRequested());
  Click("ButtonExit");
  EXPECT_TRUE(engine::AppServices::QuitRequested());
}

TEST_F(MainMenuTest, ThePageThatCannotBeOpenedShowsTheNoConnectionPanel) {
  engine::AppServices::SetApplicationId("");  // no identifier: no page to open
  Load("MainMenu");
  Click("ButtonRate");
  // The panel stands in for the page that did not open, and its own button must take it away
  // again.
  EXPECT_NE(W().Find("internet_checker_panel"), nullptr);
  EXPECT_EQ(TextOf("TextNoConnection"), "No internet connection.\nCheck your network and try again.");
  Click("ButtonNoConnectionOk");
  EXPECT_EQ(W().Find("internet_checker_panel"), nullptr);
}

}  // namespace
}  // namespace game
