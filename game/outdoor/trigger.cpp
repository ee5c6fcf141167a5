#include "game/outdoor/trigger.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/core/SceneLookup.h"
#include "game/core/VariblesGlobalText.h"

#include <algorithm>
#include <string>

namespace game {

namespace {
constexpr const char* kWho = "trigger";
}  // namespace

void trigger::Bind(engine::TypeBuilder<trigger>& t) {
  t.Field("panel", &trigger::panel)
      .Field("panel2", &trigger::panel2)
      .Field("Timer2", &trigger::Timer2)
      .Field("State1", &trigger::State1)
      .Field("State2", &trigger::State2)
      .FindsObject(kCar)
      .FindsObject(kFinishLabel)
      .FindsObject(kRateLabel)
      .FindsObject(kMainMenuLabel)
      .FindsObject(kPicture);
}

void trigger::Start() {
  engine::World& w = GetWorld();
  if (engine::GameObject* car = FindObject(w, kCar, kWho)) Engine = car->GetComponent<engine::AudioSource>();
  if (auto* mesh = GetGameObject().GetComponent<engine::MeshRenderer>()) mesh->SetEnabled(false);
  // The labels and the picture are found while their panels are still active.
  SetLabel(kFinishLabel, VariblesGlobalText::Text29);
  SetLabel(kRateLabel, VariblesGlobalText::Text30);
  SetLabel(kMainMenuLabel, VariblesGlobalText::Text31);
  ImageText = FindObject(w, kPicture, kWho);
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
  State2 = 1;
}

void trigger::FadeEngine(float dt) {
  // From full volume the engine is silent within a second.
  if (Engine && Engine->volume > 0.0f) Engine->volume = std::max(0.0f, Engine->volume - dt);
}

void trigger::CountDownToChoices(float dt) {
  if (State1 != 0) return;
  Timer2 -= dt;
  if (Timer2 > 0.0f) return;
  State1 = 1;
  if (ImageText) GetWorld().Destroy(ImageText.Get());
  if (panel2) panel2->SetActive(true);
}

void trigger::SetLabel(const char* name, const std::string& text) {
  engine::GameObject* label = FindObject(GetWorld(), name, kWho);
  if (!label) return;
  if (auto* t = label->GetComponent<engine::Text>()) {
    t->text = text;
  } else {
    engine::Log::Once(engine::LogLevel::Warning, std::string("trigger label ") + name,
                      std::string("trigger: \"") + name + "\" has no Text");
  }
}

}  // namespace game
