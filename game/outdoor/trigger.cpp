/*
 * Contact and timed work are split: both contact callbacks only call Arrive, which raises State2,
 * and Update does nothing until then. From there the fade and the countdown run side by side, each
 * ending by its own condition: volume 0 for the sound, State1 for the choices. Start fills the
 * labels and then hides both panels, so the scene can keep them active until play begins.
 */
#include "game/outdoor/trigger.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/core/VariblesGlobalText.h"

#include <algorithm>
#include <string>

namespace game {

void trigger::Bind(engine::TypeBuilder<trigger>& t) {
  t.Field("panel", &trigger::panel)
      .Field("panel2", &trigger::panel2)
      .Field("Timer2", &trigger::Timer2)
      .Field("State1", &trigger::State1)
      .Field("State2", &trigger::State2)
      .FindsObject(kCar, &trigger::Engine)
      // Found while their panels are still active.
      .FindsObject(kFinishLabel, &trigger::finishLabel)
      .FindsObject(kRateLabel, &trigger::rateLabel)
      .FindsObject(kMainMenuLabel, &trigger::mainMenuLabel)
      .FindsObject(kPicture, &trigger::ImageText);
}

void trigger::Start() {
  // Only the drawing is switched off; the collider is left alone and still notices the car.
  if (auto* mesh = GetGameObject().GetComponent<engine::MeshRenderer>()) mesh->SetEnabled(false);
  SetLabel(finishLabel.Get(), VariblesGlobalText::Text29);
  SetLabel(rateLabel.Get(), VariblesGlobalText::Text30);
  SetLabel(mainMenuLabel.Get(), VariblesGlobalText::Text31);
  if (panel2) panel2->SetActive(false);
  if (panel) panel->SetActive(false);
}

void trigger::Update() {
  if (State2 != 1) return;
  float dt = GetWorld().time.deltaTime();
  FadeEngine(dt);
  CountDownToChoices(dt);
}

void trigger::OnTriggerEnter(engine::Collider& other) {
  if (other.GetGameObject().CompareTag("Player")) Arrive();
}

void trigger::OnCollisionEnter(const engine::Collision& collision) {
  if (collision.gameObject && collision.gameObject->Name() == "Player") Arrive();
}

void trigger::Arrive() {
  if (panel) panel->SetActive(true);
  // A later contact comes through here again but leaves Timer2 as it is, so the countdown does not
  // start over.
  State2 = 1;
}

void trigger::FadeEngine(float dt) {
  // From full volume the engine is silent within a second.
  if (Engine && Engine->volume > 0.0f) Engine->volume = std::max(0.0f, Engine->volume - dt);
}

void trigger::CountDownToChoices(float dt) {
  // State1 latches when the countdown ends, so the picture is destroyed and panel2 shown just
  // once.
  if (State1 != 0) return;
  Timer2 -= dt;
  if (Timer2 > 0.0f) return;
  State1 = 1;
  if (ImageText) GetWorld().Destroy(ImageText.Get());
  if (panel2) panel2->SetActive(true);
}

void trigger::SetLabel(engine::Text* label, const std::string& text) {
  if (label) label->text = text;
}

}  // namespace game
