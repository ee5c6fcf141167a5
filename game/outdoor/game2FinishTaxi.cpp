/*
 * Moves the vehicle by Speed times the frame time, so its pace does not depend on the frame rate.
 */
#include "game/outdoor/game2FinishTaxi.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/World.h"

namespace game {

void game2FinishTaxi::Bind(engine::TypeBuilder<game2FinishTaxi>& t) {
  t.Field("Xpos", &game2FinishTaxi::Xpos).Field("Speed", &game2FinishTaxi::Speed);
}

// Replaces any value bound to Xpos, so the drive starts where the scene put the vehicle.
void game2FinishTaxi::Start() { Xpos = GetTransform().Position().x; }

void game2FinishTaxi::Update() {
  Xpos += Speed * GetWorld().time.deltaTime();
  engine::Vec3 p = GetTransform().Position();
  GetTransform().SetPosition(engine::Vec3(Xpos, p.y, p.z));
}

}  // namespace game
