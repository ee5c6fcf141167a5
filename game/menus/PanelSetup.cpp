/*
 * Runs the settings panel: Start fills the labels from the current settings, and after that a
 * button handler changes one setting and redraws the label that shows it. The sensitivity lives in
 * VariblesGlobal and passes through ChangeSensitivity, which also saves the progress, while
 * volume, full screen and language are handed to the engine's services. The references to scene
 * objects may be empty, so they are tested before use and a missing label is simply left out.
 */
#include "game/menus/PanelSetup.h"

#include "engine/audio/AudioBackend.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/AppServices.h"
#include "engine/render/DisplaySettings.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/SaveLoadG.h"
#include "game/core/SceneLookup.h"
#include "game/core/VariblesGlobal.h"
#include "game/core/VariblesGlobalText.h"
#include "game/menus/Languages.h"
#include "game/menus/MenuScenes.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace game {

void PanelSetup::Bind(engine::TypeBuilder<PanelSetup>& t) {
  t.Field("sceneName", &PanelSetup::sceneName)
      .Method("SensPlus", &PanelSetup::SensPlus)
      .Method("SensMinus", &PanelSetup::SensMinus)
      .Method("CloseSetup", &PanelSetup::CloseSetup)
      .Method("ButtonMainMenu", &PanelSetup::ButtonMainMenu)
      .Method("VolumeUp", &PanelSetup::VolumeUp)
      .Method("VolumeDown", &PanelSetup::VolumeDown)
      .Method("FullScreenChanged", &PanelSetup::FullScreenChanged)
      .Method("LanguageNext", &PanelSetup::LanguageNext)
      .Method("LanguagePrevious", &PanelSetup::LanguagePrevious)
      .FindsObject("TextSensitivity", &PanelSetup::SensText)
      .FindsObject("TextTitleSens", &PanelSetup::SensTitle)
      .FindsObject("MainMenuText", &PanelSetup::MainMenuText)
      .FindsObject("TextVolume", &PanelSetup::VolumeText)
      .FindsObject("TextLanguage", &PanelSetup::LanguageText)
      .FindsObject("ToggleFullScreen", &PanelSetup::FullScreenToggle)
      .FindsObject(kName, &PanelSetup::panel)
      .FindsObject("Canvas", &PanelSetup::canvas)
      .UsesResource(kLoadingOverlay, &PanelSetup::loadingOverlay);
}

float PanelSetup::RoundSensitivity(float value) {
  // In double, so 0.45000002f is 45.000002 hundredths and rounds to 45; the default rounding
  // mode takes half-way values to the even neighbour.
  return float(std::nearbyint(double(value) * 100.0) / 100.0);
}

std::string PanelSetup::NumberText(float value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars writes no terminating NUL, so the string is built from the begin and end pointers.
  return ec == std::errc() ? std::string(buffer, end) : std::string();
}

void PanelSetup::Start() {
  // Kept for ButtonMainMenu, which decides by this name whether to close the panel or change the
  // scene.
  sceneName = GetWorld().ActiveScene().name;
  ShowSensitivity();
  ShowLabels();
  ShowVolume();
  ShowLanguage();
  // Set without notifying, so that showing the current mode does not come back as a change made by
  // the player.
  if (FullScreenToggle) FullScreenToggle->SetIsOnWithoutNotify(engine::DisplaySettings::Fullscreen());
}

void PanelSetup::ShowLabels() {
  // An empty slot shows as an empty label, never as stale text.
  if (SensTitle) {
    if (auto* text = SensTitle->GetComponent<engine::Text>()) text->text = VariblesGlobalText::Text24;
  }
  if (MainMenuText) MainMenuText->text = VariblesGlobalText::Text31;
}

void PanelSetup::ShowSensitivity() {
  if (!SensText) return;
  if (auto* text = SensText->GetComponent<engine::Text>()) text->text = NumberText(VariblesGlobal::Sensitivity);
}

void PanelSetup::ChangeSensitivity(float value) {
  // Rounded before it is stored, not just for display: otherwise the error of adding 0.05f would
  // build up over many presses, and NumberText, which hides no digits, would show it.
  VariblesGlobal::Sensitivity = RoundSensitivity(value);
  ShowSensitivity();
  SaveLoadG::SaveData();
}

void PanelSetup::SensPlus() {
  float value = VariblesGlobal::Sensitivity + kSensitivityStep;
  // Stepping up from 1.95 gives 2.0, which stays; the next press gives 2.05 and becomes 3.0. At
  // 3.0 the sum 3.05 lands on 3.0 again, so this line is also the upper limit. The way down has no
  // jump: 3.0 goes to 2.95.
  if (value > kSensitivityJumpAbove) value = kSensitivityTop;
  ChangeSensitivity(value);
}

void PanelSetup::SensMinus() {
  float value = VariblesGlobal::Sensitivity - kSensitivityStep;
  // At the floor 0.05 - 0.05 is exactly 0, so the test has to include 0; the value then stays at
  // 0.05 and the sensitivity never reaches zero.
  if (value <= 0) value = kSensitivityFloor;
  ChangeSensitivity(value);
}

void PanelSetup::CloseSetup() {
  if (panel) GetWorld().Destroy(panel.Get());
}

void PanelSetup::ButtonMainMenu() {
  if (sceneName == kMainMenuSceneName) {
    CloseSetup();
    return;
  }
  // The overlay goes up before the load is asked for, so that it covers the change of scene.
  CreatePanel(GetWorld(), loadingOverlay, kLoadingOverlayName, canvas.Get());
  GetWorld().LoadScene(kMainMenuScene);
}

void PanelSetup::ShowVolume() {
  // Rounded rather than cut off, so a product that falls just short of a whole percent does not
  // show as one percent less.
  if (VolumeText) VolumeText->text = std::to_string(int(std::lround(engine::MasterVolume() * 100.0f))) + "%";
}

void PanelSetup::VolumeUp() {
  // Whole tenths, so ten presses from anywhere reach the end exactly.
  engine::SetMasterVolume(std::clamp(std::round(engine::MasterVolume() * 10.0f + 1.0f) / 10.0f, 0.0f, 1.0f));
  ShowVolume();
}

void PanelSetup::VolumeDown() {
  engine::SetMasterVolume(std::clamp(std::round(engine::MasterVolume() * 10.0f - 1.0f) / 10.0f, 0.0f, 1.0f));
  ShowVolume();
}

void PanelSetup::FullScreenChanged() {
  if (FullScreenToggle) engine::DisplaySettings::SetFullscreen(FullScreenToggle->IsOn());
}

void PanelSetup::ShowLanguage() {
  // The index is used without a range check, so LanguageIndex has to return a valid place in
  // kLanguages for whatever CurrentLanguage gives.
  if (LanguageText) LanguageText->text = kLanguages[size_t(LanguageIndex(VariblesGlobalText::CurrentLanguage()))].ownName;
}

void PanelSetup::StepLanguage(int step) {
  const std::string current = VariblesGlobalText::CurrentLanguage();
  int count = int(kLanguages.size());
  // Wraps at both ends. In C++ the remainder keeps the sign, so with six languages a step back
  // from 0 gives -1 % 6 = -1; adding 6 makes it 5, the last one. A step forward from 5 gives 6 % 6
  // = 0.
  int next = ((LanguageIndex(current) + step) % count + count) % count;
  const char* language = kLanguages[size_t(next)].name;
  // The choice of this run, and the desktop's language from now on (its settings file keeps it).
  VariblesGlobal::SelectLanguage = language;
  engine::AppServices::SetLanguageOverride(std::string(language));
  // The choice is stored first, then the tables are refilled, and only then are the labels
  // redrawn: ShowLabels copies its texts from those tables and would otherwise put the old
  // language back.
  VariblesGlobalText::FillTables(GetWorld().GetContent());
  ShowLabels();
  ShowLanguage();
}

void PanelSetup::LanguageNext() { StepLanguage(1); }

void PanelSetup::LanguagePrevious() { StepLanguage(-1); }

}  // namespace game
