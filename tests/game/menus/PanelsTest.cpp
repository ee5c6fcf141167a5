// The small panels: the death panel's late button, the safe-zone prompt, the continue panel
// and the settings icon.
#include "engine/core/EventLog.h"
#include "game/menus/IcoSetup.h"
#include "game/menus/PanelDeath.h"
#include "game/menus/StorePage.h"
#include "game/core/SceneLookup.h"
#include "tests/engine/platform/PlatformTestSupport.h"
#include "tests/game/menus/MenuTestSupport.h"

namespace game {
namespace {

using engine::test::EventsNamed;
using menus_test::MenuTest;

class PanelsTest : public MenuTest {
 protected:
  // A scene with a canvas and the text table, where panels are made as the game makes them.
  void LoadCanvasScene() { Load("language"); }
  // Made as the game makes a panel: under the scene's canvas.
  engine::GameObject* MakePanel(const char* resource, const char* name) {
    return CreatePanel(W(), engine::Prefab{resource}, name, W().Find("Canvas"));
  }
};

TEST_F(PanelsTest, TheDeathPanelShowsItsButtonsOnlyAfterFiveSeconds) {
  LoadCanvasScene();
  ASSERT_NE(MakePanel("UI/PanelDeath", "mPanelDead"), nullptr);
  Step();
  EXPECT_EQ(W().Find("TextMainMenu"), nullptr) << "hidden with its button";
  engine::GameObject* buttons = W().FindIncludingInactive("MainMenu");
  ASSERT_NE(buttons, nullptr);
  EXPECT_FALSE(buttons->ActiveSelf());
  RunSeconds(4.9f);
  EXPECT_FALSE(buttons->ActiveSelf()) << "at 4.9 s";
  RunSeconds(0.15f);
  EXPECT_TRUE(buttons->ActiveSelf()) << "after 5 s";
  EXPECT_EQ(TextOf("TextMainMenu"), "MAIN MENU");
  RunSeconds(2.0f);
  EXPECT_TRUE(buttons->ActiveSelf()) << "and it stays";

  Click("ButtonMainMenu");
  Step();
  EXPECT_EQ(SceneName(), "MainMenu");
}

TEST_F(PanelsTest, TheDeathPanelsSecondButtonPlaysAgainThroughTheGameModes) {
  LoadCanvasScene();
  MakePanel("UI/PanelDeath", "mPanelDead");
  RunSeconds(5.1f);
  Click("ButtonContinue");
  Step();
  EXPECT_EQ(SceneName(), "gamemodes");
}

TEST_F(PanelsTest, TheSafeZonePromptAsksInTheCurrentLanguageAndItsAnswersAct) {
  VariblesGlobal::SelectLanguage = "Russian";
  LoadCanvasScene();
  MakePanel("UI/PanelSafeZone", "PanelSafeZone");
  Step();
  EXPECT_EQ(TextOf("TextRateSafe"), "Да, понравилось.");
  EXPECT_EQ(TextOf("TextRateSafe2"), "Не понравилось.");
  EXPECT_EQ(TextOf("TextCloseBtn"), "Закрыть");
  EXPECT_EQ(TextOf("TextRateZone68").rfind("Вы находитесь в безопасной зоне.", 0), 0u);

  engine::EventLog::Clear();
  Click("RateSafe");
  ASSERT_EQ(EventsNamed("url_opened").size(), 1u);
  EXPECT_EQ(EventsNamed("url_opened")[0].fields["url"], "https://play.google.com/store/apps/details?id=com.panselhill.game");
  EXPECT_NE(W().Find("PanelSafeZone"), nullptr) << "rating leaves the prompt open";

  Click("RateSafe2");
  Step();
  EXPECT_EQ(W().Find("PanelSafeZone"), nullptr);
  MakePanel("UI/PanelSafeZone", "PanelSafeZone");
  Step();
  Click("CloseBtn");
  Step();
  EXPECT_EQ(W().Find("PanelSafeZone"), nullptr);
}

TEST_F(PanelsTest, TheStorePageCarriesTheApplicationIdEncoded) {
  EXPECT_EQ(StorePageUrl("com.panselhill.game"), "https://play.google.com/store/apps/details?id=com.panselhill.game");
  EXPECT_EQ(StorePageUrl("a b&c=d/é"), "https://play.google.com/store/apps/details?id=a%20b%26c%3Dd%2F%C3%A9");
}

TEST_F(PanelsTest, TheSettingsIconOpensOnePanelHoweverOftenPressed) {
  Load("MainMenu");
  Click("ButtonSettings");
  // The panel's veil covers the button now, but a second call from anywhere (a double click
  // in one frame) makes no second panel.
  W().Find("ButtonSettings")->GetComponent<IcoSetup>()->ShowSetup();
  Step();
  int panels = 0;
  for (engine::GameObject* o : W().AllObjects()) panels += o->Name() == "PanelSetup";
  EXPECT_EQ(panels, 1);
  EXPECT_EQ(W().Find("PanelSetup")->transform.Parent(), &W().Find("Canvas")->transform);
}

}  // namespace
}  // namespace game
