/*
 * Pauses and resumes the game around one flag, m_Paused, and two remembered values, the time scale
 * and the listener volume. Where there is a toggle, Esc and Resume change it and
 * OnMenuStatusChange turns that into MenuOn or MenuOff; without one they call these directly.
 * MenuOn must run only while the game is not paused, since a second call would remember the zeros
 * set by the first and nothing could then be restored.
 */
#include "game/menus/PauseMenu.h"

#include "engine/audio/AudioListener.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "game/core/SceneLookup.h"
#include "game/menus/MenuScenes.h"

namespace game {

void PauseMenu::Bind(engine::TypeBuilder<PauseMenu>& t) {
  t.Field("m_TimeScaleRef", &PauseMenu::m_TimeScaleRef)
      .Field("m_VolumeRef", &PauseMenu::m_VolumeRef)
      .Field("m_Paused", &PauseMenu::m_Paused)
      .Field("PausePanel", &PauseMenu::PausePanel)
      .Method("MenuOn", &PauseMenu::MenuOn)
      .Method("MenuOff", &PauseMenu::MenuOff)
      .Method("OnMenuStatusChange", &PauseMenu::OnMenuStatusChange)
      .Method("Resume", &PauseMenu::Resume)
      .Method("MainMenu", &PauseMenu::MainMenu)
      .Method("GiveUp", &PauseMenu::GiveUp)
      .FindsObject("Canvas", &PauseMenu::canvas)
      .UsesResource(kLoadingOverlay, &PauseMenu::loadingOverlay);
}

void PauseMenu::Awake() { m_MenuToggle = GetGameObject().GetComponent<engine::Toggle>(); }

// m_Paused is a bound field and may already be set here, so the panel is brought in line with it.
void PauseMenu::Start() { ShowPanel(m_Paused); }

void PauseMenu::Update() {
  // Esc pauses. While paused, the panel's own back action (resume) answers it.
  if (!m_Paused && engine::Input::GetKeyDown(engine::Key::Escape)) {
    // Going through the toggle keeps its look and the pause state in step.
    if (m_MenuToggle) m_MenuToggle->SetIsOn(true);
    else MenuOn();
  }
}

void PauseMenu::LateUpdate() {
  // After the look has had its say this frame: a paused game never holds the pointer.
  if (m_Paused) engine::Cursor::SetLocked(false);
}

void PauseMenu::OnDestroy() {
  // Only the clock and the volume outlive this object's scene, so the panel is left alone. After a
  // normal resume m_Paused is false and nothing is restored twice.
  if (m_Paused) RestoreClockAndVolume();
}

void PauseMenu::MenuOn() {
  engine::Time& time = GetWorld().time;
  m_TimeScaleRef = time.timeScale;
  m_VolumeRef = engine::AudioListener::Volume();
  time.timeScale = 0.0f;
  engine::AudioListener::SetVolume(0.0f);
  m_Paused = true;
  ShowPanel(true);
}

void PauseMenu::MenuOff() {
  RestoreClockAndVolume();
  ShowPanel(false);
}

void PauseMenu::RestoreClockAndVolume() {
  GetWorld().time.timeScale = m_TimeScaleRef;
  engine::AudioListener::SetVolume(m_VolumeRef);
  m_Paused = false;
}

void PauseMenu::OnMenuStatusChange() {
  // A missing toggle counts as off.
  bool on = m_MenuToggle && m_MenuToggle->IsOn();
  if (on && !m_Paused) MenuOn();
  else if (!on && m_Paused) MenuOff();
}

void PauseMenu::Resume() {
  if (m_MenuToggle) m_MenuToggle->SetIsOn(false);
  // With a toggle, switching it off has normally run MenuOff already and m_Paused is false by now;
  // this covers an object that has no toggle.
  if (m_Paused) MenuOff();
}

void PauseMenu::MainMenu() { LeaveFor(kMainMenuScene, nullptr); }

void PauseMenu::GiveUp() { LeaveFor(-1, kGameOverScene); }

// A scene name, when given, wins over the build index, which is why GiveUp can pass -1. Resuming
// comes first so that the next scene starts with a running clock and its sound.
void PauseMenu::LeaveFor(int buildIndex, const char* sceneName) {
  Resume();
  engine::World& world = GetWorld();
  CreatePanel(world, loadingOverlay, kLoadingOverlayName, canvas.Get());
  if (sceneName) world.LoadScene(sceneName);
  else world.LoadScene(buildIndex);
}

void PauseMenu::ShowPanel(bool shown) {
  if (PausePanel && PausePanel->ActiveSelf() != shown) PausePanel->SetActive(shown);
}

}  // namespace game
