/*
 * Creates panels and sounds from resources through World::Instantiate and keeps no state of its
 * own.
 */
#include "game/core/SceneLookup.h"

#include <string>

namespace game {

engine::GameObject* CreatePanel(engine::World& world, const engine::Prefab& resource,
                                std::string_view name, engine::GameObject* canvas) {
  engine::GameObject* panel = world.Instantiate(resource);
  if (!panel) return nullptr;
  panel->SetName(std::string(name));
  // The copy is already named here; with false its local placement is kept and now counts relative
  // to the canvas.
  if (canvas) panel->transform.SetParent(&canvas->transform, false);
  return panel;
}

void PlaySound(engine::World& world, const engine::Prefab& resource) { world.Instantiate(resource); }

void PlaySoundAt(engine::World& world, const engine::Prefab& resource, const engine::Vec3& position) {
  world.Instantiate(resource, position, engine::IdentityQuat());
}

}  // namespace game
