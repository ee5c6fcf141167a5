/*
 * Applies three turns per frame, each scaled by the frame time so the speed does not depend on the
 * frame rate.
 */
#include "game/player/RotateFlareHolder.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/World.h"

namespace game {

void RotateFlareHolder::Bind(engine::TypeBuilder<RotateFlareHolder>&) {}

void RotateFlareHolder::Update() {
  const float dt = GetWorld().time.deltaTime();
  engine::Transform& self = GetTransform();
  // At dt = 0.02 s the turns are -1.2, -0.6 and -0.24 degrees.
  self.Rotate(engine::Vec3(0.0f, kYawRate * dt, 0.0f));
  self.Rotate(engine::Vec3(kPitchRate * dt, 0.0f, 0.0f));
  self.Rotate(engine::Vec3(0.0f, 0.0f, kRollRate * dt));
}

}  // namespace game
