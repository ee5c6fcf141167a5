// The settings panel: the sensitivity steps (with the jump past 2.0 and the floor at 0.05),
// rounding, saving at every press, the main-menu button, and the desktop's own settings.
#include "game/menus/PanelSetup.h"

#include "engine/platform/AppServices.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/platform/PlatformTestSupport.h"
#include "tests/game/menus/MenuTestSupport.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace game {
namespace {

using menus_test::MenuTest;

class PanelSetupTest : public MenuTest {
 protected:
  // The settings panel open over the main menu.
  void OpenInMainMenu() {
    Load("MainMenu");
    Click("ButtonSettings");
    ASSERT_NE(W().Find("PanelSetup"), nullptr);
  }
  // Reads the value back from disk, so it proves the save and not just the variable. Parsing runs
  // without exceptions: text that is not valid JSON, or has no such field, gives -1, which no
  // press can produce.
  float SavedSensitivity() {
    std::string text = engine::test::ReadText(world->DataDir() / "saves" / "save.txt.json");
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    return j.is_object() && j.contains("Sensitivity") ? j["Sensitivity"].get<float>() : -1.0f;
  }
};

TEST_F(PanelSetupTest, EachPressStepsTheSensitivityShowsItAndSavesIt) {
  struct Case {
    float from;
    const char* press;
    float to;
    const char* shown;
  };
  // The shown text drops trailing zeros: "2", not "2.00". In the last case 0.123 less 0.05 is
  // 0.073, which rounds to 0.07.
  const Case cases[] = {
      {0.4f, "SensPlus", 0.45f, "0.45"},
      {1.95f, "SensPlus", 2.0f, "2"},
      {2.0f, "SensPlus", 3.0f, "3"},   // past 2.0 it jumps to 3.0
      {3.0f, "SensPlus", 3.0f, "3"},
      {3.0f, "SensMinus", 2.95f, "2.95"},
      {0.1f, "SensMinus", 0.05f, "0.05"},
      {0.05f, "SensMinus", 0.05f, "0.05"},  // never 0 or below
      {0.123f, "SensMinus", 0.07f, "0.07"},  // a loaded odd value comes back to the grid
  };
  OpenInMainMenu();
  for (const Case& c : cases) {
    // Set behind the panel's back, so each press has to start from the current setting and not
    // from a copy the panel took when it opened. It also keeps the cases independent of each
    // other.
    VariblesGlobal::Sensitivity = c.from;
    Click(c.press);
    EXPECT_FLOAT_EQ(VariblesGlobal::Sensitivity, c.to) << c.from << " " << c.press;
    EXPECT_EQ(TextOf("TextSensitivity"), c.shown) << c.from << " " << c.press;
    EXPECT_FLOAT_EQ(SavedSensitivity(), c.to) << "saved at the press, " << c.from << " " << c.press;
  }
}

TEST_F(PanelSetupTest, PressesWalkTheWholeScaleUpAndDown) {
  OpenInMainMenu();
  auto* panel = W().Find("PanelSetup")->GetComponent<PanelSetup>();
  std::vector<float> up;
  for (int i = 0; i < 40; ++i) {
    // The method is called directly, since the events of a press are covered above and only the
    // arithmetic matters here.
    panel->SensPlus();
    up.push_back(VariblesGlobal::Sensitivity);
  }
  // 0.45, 0.5, ... 1.95, 2.0: 32 steps of 0.05, exactly on the grid; then 3.0 for good.
  for (int i = 0; i < 32; ++i) EXPECT_FLOAT_EQ(up[size_t(i)], PanelSetup::RoundSensitivity(0.45f + 0.05f * float(i))) << i;
  // Index 31 is the 32nd press: 0.45 plus 31 steps of 0.05. The eight presses after it all stay at
  // 3.0.
  EXPECT_FLOAT_EQ(up[31], 2.0f);
  for (size_t i = 32; i < up.size(); ++i) EXPECT_FLOAT_EQ(up[i], 3.0f) << i;

  int steps = 0;
  // The count of 100 ends the loop should the value never come down to the floor.
  while (VariblesGlobal::Sensitivity > 0.05f && steps < 100) {
    panel->SensMinus();
    ++steps;
  }
  // 2.95 divided by 0.05. The way down has no jump: 3.0 to 2.0 takes 20 presses, where the way up
  // took one.
  EXPECT_EQ(steps, 59) << "3.0 down to 0.05 in steps of 0.05";
  panel->SensMinus();
  EXPECT_FLOAT_EQ(VariblesGlobal::Sensitivity, 0.05f);
}

TEST_F(PanelSetupTest, RoundingTakesHalfWayValuesToTheEvenDigit) {
  // Exact binary halves, so the half-way case is real.
  EXPECT_FLOAT_EQ(PanelSetup::RoundSensitivity(0.125f), 0.12f);
  // 0.375 goes up to the even 8, while 2.625 goes down to the even 2; rounding every half up would
  // give 2.63.
  EXPECT_FLOAT_EQ(PanelSetup::RoundSensitivity(0.375f), 0.38f);
  EXPECT_FLOAT_EQ(PanelSetup::RoundSensitivity(2.625f), 2.62f);
  // Not a half-way case but the small excess float sums leave behind, which rounding must remove
  // so that steps stay on the grid.
  EXPECT_FLOAT_EQ(PanelSetup::RoundSensitivity(0.45000002f), 0.45f);
}

TEST_F(PanelSetupTest, TheMainMenuButtonOnlyClosesThePanelInTheMainMenu) {
  OpenInMainMenu();
  EXPECT_EQ(TextOf("MainMenuText"), "MAIN MENU");
  EXPECT_EQ(TextOf("TextTitleSens"), "Sensibility");
  // Opening the menu logged a load of its own, which would spoil the check at the end.
  engine::EventLog::Clear();
  Click("ButtonSetupMainMenu");
  // A load asked for by the press would happen in this frame, so the empty log afterwards means
  // something.
  Step();
  EXPECT_EQ(W().Find("PanelSetup"), nullptr);
  EXPECT_EQ(W().Find("PanelLoad"), nullptr);
  EXPECT_TRUE(engine::test::EventsNamed("scene_loaded").empty()) << "nothing is loaded";
}

TEST_F(PanelSetupTest, TheMainMenuButtonElsewhereShowsTheOverlayAndLoadsTheMainMenu) {
  Load("level1");
  // The settings are reached through the pause menu here, so the game is paused when the main menu
  // is asked for.
  Play("ui PauseMenu\nui ButtonPauseSettings\n");
  ASSERT_NE(W().Find("PanelSetup"), nullptr);
  Click("ButtonSetupMainMenu");
  Step();
  EXPECT_EQ(SceneName(), "MainMenu");
  // The pause was left behind with the level: the menu's clock runs.
  EXPECT_EQ(W().time.timeScale, 1.0f);
  EXPECT_EQ(engine::AudioListener::Volume(), 1.0f);
}

TEST_F(PanelSetupTest, VolumeStepsInTenthsBetweenSilenceAndFull) {
  OpenInMainMenu();
  EXPECT_EQ(TextOf("TextVolume"), "100%");
  // Already at full, so this press must change nothing.
  Click("VolumeUp");
  EXPECT_FLOAT_EQ(engine::MasterVolume(), 1.0f);
  for (int i = 0; i < 3; ++i) Click("VolumeDown");
  EXPECT_FLOAT_EQ(engine::MasterVolume(), 0.7f);
  EXPECT_EQ(TextOf("TextVolume"), "70%");
  // Seven presses bring 0.7 down to silence; the other two must not take it below 0.
  for (int i = 0; i < 9; ++i) Click("VolumeDown");
  EXPECT_FLOAT_EQ(engine::MasterVolume(), 0.0f);
  EXPECT_EQ(TextOf("TextVolume"), "0%");
}

TEST_F(PanelSetupTest, TheFullScreenSwitchShowsAndSetsTheWish) {
  // Set before the panel opens, because the switch has to show the wish it finds.
  engine::DisplaySettings::SetFullscreen(true);
  OpenInMainMenu();
  auto* toggle = W().Find("ToggleFullScreen")->GetComponent<engine::Toggle>();
  EXPECT_TRUE(toggle->IsOn());
  Click("ToggleFullScreen");
  EXPECT_FALSE(engine::DisplaySettings::Fullscreen());
  Click("ToggleFullScreen");
  EXPECT_TRUE(engine::DisplaySettings::Fullscreen());
}

TEST_F(PanelSetupTest, ALanguageChosenHereShowsAtOnceAndBecomesTheDesktopLanguage) {
  // Gives the language a known start, so that the next one in the list is Russian.
  engine::AppServices::SetLanguageOverride("English");
  OpenInMainMenu();
  EXPECT_EQ(TextOf("TextLanguage"), "English");
  Click("LanguageNext");
  Step();  // labels on screen follow in their next frame
  EXPECT_EQ(VariblesGlobal::SelectLanguage, "Russian");
  EXPECT_EQ(engine::AppServices::LanguageOverride(), std::optional<std::string>("Russian"));
  EXPECT_EQ(TextOf("TextLanguage"), "Русский");
  EXPECT_EQ(TextOf("TextTitleSens"), "Чувствительность");
  EXPECT_EQ(TextOf("MainMenuText"), "НА ГЛАВНУЮ");
  // The menu behind the panel changes too.
  EXPECT_EQ(W().Find("ButtonStart")->transform.Find("Label")->GetGameObject().GetComponent<engine::Text>()->text, "СТАРТ");
  // From Russian, the first press goes back to English and the second passes the start of the list
  // to its last entry.
  Click("LanguagePrevious");
  Click("LanguagePrevious");
  EXPECT_EQ(VariblesGlobal::SelectLanguage, "Japanese") << "the list wraps round";
  EXPECT_EQ(TextOf("TextLanguage"), "日本語");
}

}  // namespace
}  // namespace game
