/*
 * Counts DestroyTimer down by frame time; at 0 or below the object goes, so the default of 0
 * removes it on the first update.
 */
#include "game/player/Destroy.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/World.h"

namespace game {

void Destroy::Bind(engine::TypeBuilder<Destroy>& t) { t.Field("DestroyTimer", &Destroy::DestroyTimer); }

void Destroy::Update() {
  DestroyTimer -= GetWorld().time.deltaTime();
  if (DestroyTimer <= 0.0f) GetWorld().Destroy(&GetGameObject());
}

}  // namespace game
