#pragma once
// The settings panel: the look sensitivity in steps of 0.05 (saved at every press), and on top
// of that the player's volume, full screen and language, which the desktop keeps in its own
// settings file rather than in the progress file. Its main-menu button only closes the panel
// when it is open in the main menu itself.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lookup.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <string>

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class PanelSetup : public engine::Behaviour {
 public:
  static constexpr const char* kName = "PanelSetup";
  static constexpr float kSensitivityStep = 0.05f;
  // Above this a step up jumps straight to kSensitivityTop.
  static constexpr float kSensitivityJumpAbove = 2.0f;
  static constexpr float kSensitivityTop = 3.0f;
  static constexpr float kSensitivityFloor = 0.05f;
  static constexpr float kVolumeStep = 0.1f;

  engine::Ref<engine::GameObject> SensText;   // "TextSensitivity", the value
  engine::Ref<engine::GameObject> SensTitle;  // "TextTitleSens", its title
  std::string sceneName;  // the scene that was active when the panel started
  engine::Ref<engine::Text> MainMenuText;          // the main-menu button's label
  engine::Ref<engine::Text> VolumeText;            // "TextVolume"
  engine::Ref<engine::Text> LanguageText;          // "TextLanguage"
  engine::Ref<engine::Toggle> FullScreenToggle;    // "ToggleFullScreen"
  engine::Ref<engine::GameObject> panel;           // the scene object "PanelSetup"
  engine::Ref<engine::GameObject> canvas;          // "Canvas"
  engine::Prefab loadingOverlay;

  static void Bind(engine::TypeBuilder<PanelSetup>& t);

  void Start() override;

  // Sensitivity + 0.05; past 2.0 it becomes 3.0. Rounded, shown and saved.
  void SensPlus();
  // Sensitivity - 0.05; at 0 or below it becomes 0.05. Rounded, shown and saved.
  void SensMinus();
  // Removes the panel (the scene object "PanelSetup").
  void CloseSetup();
  // In the main menu: CloseSetup. Elsewhere: the loading overlay, then the main menu.
  void ButtonMainMenu();

  // The player's volume, in tenths from 0 to 1.
  void VolumeUp();
  void VolumeDown();
  // Follows the full-screen toggle "ToggleFullScreen".
  void FullScreenChanged();
  // The next and the previous of the six languages; every label on screen follows at once.
  void LanguageNext();
  void LanguagePrevious();

  // The sensitivity rounded to two decimals, half-way values to the even digit.
  static float RoundSensitivity(float value);
  // As the panel shows a number: the shortest text that reads back as the same float.
  static std::string NumberText(float value);

 private:
  void ShowLabels();
  void ShowSensitivity();
  void ShowVolume();
  void ShowLanguage();
  void ChangeSensitivity(float value);
  void StepLanguage(int step);
};

}  // namespace game
