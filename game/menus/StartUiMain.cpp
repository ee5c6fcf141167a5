/*
 * Answers the main menu's buttons by loading scenes, switching panels or calling the platform.
 * Starting the game is the one delayed path: StartGame puts up the overlay, a timed call reaches
 * loadPregameScene, and loadScene requests the interstitial and changes the scene. Panels are
 * switched through SetActive, which tolerates one that the scene has not set.
 */
#include "game/menus/StartUiMain.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/AppServices.h"
#include "game/core/Advertising.h"
#include "game/core/SceneLookup.h"
#include "game/core/VariblesGlobal.h"
#include "game/menus/MenuScenes.h"
#include "game/menus/StorePage.h"

#include <string>

namespace game {

void StartUiMain::Bind(engine::TypeBuilder<StartUiMain>& t) {
  t.Field("internet_checker_panel", &StartUiMain::internet_checker_panel)
      .Field("PanelAchievements", &StartUiMain::PanelAchievements)
      .Method("StartGame", &StartUiMain::StartGame)
      .Method("loadPregameScene", &StartUiMain::loadPregameScene)
      .Method("loadScene", &StartUiMain::loadScene)
      .Method("RateGame", &StartUiMain::RateGame)
      .Method("ExitApp", &StartUiMain::ExitApp)
      .Method("infoCharacters", &StartUiMain::infoCharacters)
      .Method("chooseLanguage", &StartUiMain::chooseLanguage)
      .Method("ShowAchivments", &StartUiMain::ShowAchivments)
      .Method("HideAchivements", &StartUiMain::HideAchivements)
      .Method("failed_ToGet", &StartUiMain::failed_ToGet)
      .Method("ok_Button", &StartUiMain::ok_Button)
      .FindsObject("Canvas", &StartUiMain::canvas)
      .UsesResource(kLoadingOverlay, &StartUiMain::loadingOverlay);
}

void StartUiMain::Start() {
  SetActive(PanelAchievements, false, "PanelAchievements");
  // These globals outlive a scene change, so a selection made in a level would otherwise still be
  // there in the menu.
  VariblesGlobal::SelectObject = "";
  VariblesGlobal::SelectObjectOld = "";
}

void StartUiMain::StartGame() {
  // The overlay reference doubles as the mark that a start is under way, so a second press cannot
  // schedule a second load.
  if (overlay) return;
  overlay = CreatePanel(GetWorld(), loadingOverlay, kLoadingOverlayName, canvas.Get());
  // When no overlay could be made nothing is scheduled, and the reference stays empty, so the next
  // press tries again.
  if (!overlay) return;
  // The load waits kOverlaySeconds so that the overlay can be drawn before the scene changes.
  Invoke(kOverlaySeconds, [this] { loadPregameScene(); });
}

void StartUiMain::loadPregameScene() { loadScene(); }

void StartUiMain::loadScene() {
  RequestInterstitial();
  GetWorld().LoadScene(kGameModesScene);
}

void StartUiMain::RateGame() {
  // OpenStorePage returns false when there is no application identifier as well as when the
  // address could not be opened, so the same panel answers both.
  if (!OpenStorePage()) failed_ToGet();
}

void StartUiMain::ExitApp() { engine::AppServices::Quit(); }

void StartUiMain::infoCharacters() { GetWorld().LoadScene(kCharacterInfoScene); }

void StartUiMain::chooseLanguage() { GetWorld().LoadScene(kLanguageScene); }

void StartUiMain::ShowAchivments() { SetActive(PanelAchievements, true, "PanelAchievements"); }

void StartUiMain::HideAchivements() { SetActive(PanelAchievements, false, "PanelAchievements"); }

void StartUiMain::failed_ToGet() { SetActive(internet_checker_panel, true, "internet_checker_panel"); }

void StartUiMain::ok_Button() { SetActive(internet_checker_panel, false, "internet_checker_panel"); }

// The panel's name is part of the log key, so each missing panel gets its own warning, once,
// however often its button is pressed.
void StartUiMain::SetActive(engine::Ref<engine::GameObject>& object, bool active, const char* what) {
  if (object) {
    object->SetActive(active);
    return;
  }
  engine::Log::Once(engine::LogLevel::Warning, std::string("StartUiMain:") + what,
                    std::string("StartUiMain: ") + what + " is not set in the scene");
}

}  // namespace game
