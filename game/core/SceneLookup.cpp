#include "game/core/SceneLookup.h"

#include "engine/core/Log.h"

#include <string>

namespace game {

engine::GameObject* FindObject(engine::World& world, std::string_view name, std::string_view who) {
  engine::GameObject* found = world.Find(name);
  if (!found) {
    std::string key = std::string(who) + " looks for " + std::string(name);
    engine::Log::Once(engine::LogLevel::Warning, key,
                      std::string(who) + ": no active scene object \"" + std::string(name) + "\"");
  }
  return found;
}

engine::GameObject* CreatePanel(engine::World& world, std::string_view resource, std::string_view name) {
  engine::GameObject* canvas = FindObject(world, "Canvas", resource);
  engine::GameObject* panel = world.Instantiate(resource);
  if (!panel) return nullptr;
  panel->SetName(std::string(name));
  if (canvas) panel->transform.SetParent(&canvas->transform, false);
  return panel;
}

void PlaySound(engine::World& world, std::string_view resource) { world.Instantiate(resource); }

void PlaySoundAt(engine::World& world, std::string_view resource, const engine::Vec3& position) {
  world.Instantiate(resource, position, engine::IdentityQuat());
}

}  // namespace game
