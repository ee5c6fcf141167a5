#include "game/player/IcoCamera.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace game {

void IcoCamera::Bind(engine::TypeBuilder<IcoCamera>& t) {
  t.Field("Size", &IcoCamera::Size).Field("SizePlus", &IcoCamera::SizePlus);
}

void IcoCamera::Update() {
  if (auto* rect = GetGameObject().GetComponent<engine::RectTransform>()) {
    rect->SetSize(engine::Vec2(Size, Size));
  }
  // Between the bounds the direction of the last turn goes on.
  float dt = GetWorld().time.deltaTime();
  if (Size <= kSmallest) SizePlus = kRate * dt;
  if (Size >= kLargest) SizePlus = -kRate * dt;
  Size += SizePlus;
}

}  // namespace game
