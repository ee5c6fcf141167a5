#pragma once
// Looking scene objects up by name the way behaviours do at start: a missing object is logged
// once (naming who looked) and the caller skips what needed it.
#include "engine/core/World.h"

#include <string_view>

namespace game {

// The active object named `name`, or null after logging once that `who` could not find it.
engine::GameObject* FindObject(engine::World& world, std::string_view name, std::string_view who);

// Creates a panel the way the game does it: instantiate the interface resource, name the copy
// `name` and make it a child of the scene object "Canvas", keeping its local placement.
// Null (logged) when the resource or the canvas is missing.
engine::GameObject* CreatePanel(engine::World& world, std::string_view resource, std::string_view name);

// Plays a one-shot sound resource ("Sound/doorOpen"): it plays once and removes itself.
// With a position it is created there; otherwise where the resource places it.
void PlaySound(engine::World& world, std::string_view resource);
void PlaySoundAt(engine::World& world, std::string_view resource, const engine::Vec3& position);

}  // namespace game
