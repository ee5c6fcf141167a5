#pragma once
// The pause: a toggle (the pause button in the level's corner, or Esc) stops the game clock
// and silences every sound, remembering both to restore them on resume. While paused the pause
// panel shows (resume, settings, main menu, give up) and the mouse pointer is free.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lookup.h"
#include "engine/core/Ref.h"
#include "engine/ui/Toggle.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class PauseMenu : public engine::Behaviour {
 public:
  engine::Ref<engine::Toggle> m_MenuToggle;  // the toggle on the same object
  float m_TimeScaleRef = 1.0f;  // the time scale before the pause
  float m_VolumeRef = 1.0f;     // the game's volume before the pause
  bool m_Paused = false;
  engine::Ref<engine::GameObject> PausePanel;  // shown while paused; set in the scene
  engine::Ref<engine::GameObject> canvas;      // "Canvas", for the loading overlay
  engine::Prefab loadingOverlay;

  static void Bind(engine::TypeBuilder<PauseMenu>& t);

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  // A scene left while paused (through the settings panel's main-menu button, say) must not
  // take the stopped clock and the silence with it.
  void OnDestroy() override;

  // Pause: remember the time scale and the volume, set both to 0.
  void MenuOn();
  // Resume: restore what MenuOn remembered.
  void MenuOff();
  // The toggle changed: on pauses, off resumes (each only from the other state).
  void OnMenuStatusChange();

  // The panel's buttons. Resume turns the toggle off; the others resume first, then show the
  // loading overlay and leave for the main menu or the game-over scene.
  void Resume();
  void MainMenu();
  void GiveUp();

 private:
  void RestoreClockAndVolume();
  void ShowPanel(bool shown);
  void LeaveFor(int buildIndex, const char* sceneName);
};

}  // namespace game
