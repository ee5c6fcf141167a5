/*
 * Adds light to the emission of the meshes on this object and its descendants while the player is
 * within the TapTarget's reach. Start records the meshes, Update works out the amount each frame,
 * and Apply writes it on top of the recorded colours, so the light never accumulates.
 */
#include "game/player/ItemGlint.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/player/TapTarget.h"

#include <cmath>

namespace game {

void ItemGlint::Bind(engine::TypeBuilder<ItemGlint>& t) {
  t.Field("Colour", &ItemGlint::Colour)
      .Field("Strength", &ItemGlint::Strength)
      .Field("Period", &ItemGlint::Period)
      .FindsObject("FPSController", &ItemGlint::player);
}

void ItemGlint::Start() {
  pickUp = GetGameObject().GetComponent<TapTarget>();
  surfaces.clear();
  ownEmission.clear();
  CollectSurfaces(GetTransform());
}

void ItemGlint::CollectSurfaces(const engine::Transform& at) {
  for (engine::MeshRenderer* r : at.GetGameObject().GetComponents<engine::MeshRenderer>()) {
    // The two lists grow together, because Apply pairs a mesh with its own emission by index.
    surfaces.emplace_back(r);
    ownEmission.push_back(r->emission);
  }
  for (const engine::Transform* child : at.Children()) CollectSurfaces(*child);
}

void ItemGlint::Update() {
  float amount = 0;
  engine::GameObject* who = player.Get();
  TapTarget* target = pickUp.Get();
  if (who && target &&
      engine::Distance(who->transform.Position(), GetTransform().Position()) <= target->ReachDistance()) {
    // Between 60% and 100% of its strength: always there within reach, breathing slowly.
    float phase = Period > 0 ? float(GetWorld().time.time()) / Period : 0.0f;
    // The sine swings the factor between 0.6 and 1.0, so a Strength of 0.22 gives 0.132 to 0.22.
    amount = Strength * (0.8f + 0.2f * std::sin(phase * 2.0f * engine::kPi));
  }
  Apply(amount);
}

void ItemGlint::OnDisable() { Apply(0); }

void ItemGlint::Apply(float amount) {
  // Out of reach the amount stays 0, so the meshes are written once on leaving and then left
  // alone.
  if (amount == glow) return;
  glow = amount;
  for (size_t i = 0; i < surfaces.size(); ++i) {
    engine::MeshRenderer* r = surfaces[i].Get();
    if (!r) continue;
    const engine::Color& own = ownEmission[i];
    r->emission = engine::Color{own.r + Colour.r * amount, own.g + Colour.g * amount, own.b + Colour.b * amount, own.a};
  }
}

}  // namespace game
