#pragma once
// Small steps behaviours share on the objects and resources they declared in Bind (see
// engine/content/TypeRegistry.h): panels under the canvas and one-shot sounds.
#include "engine/core/World.h"

#include <string_view>

namespace game {

// Creates a panel the way the game does it: instantiate the interface resource, name the copy
// `name` and make it a child of `canvas` (the scene's "Canvas"), keeping its local placement.
// Null when the resource is missing; without a canvas the panel stays a root object.
engine::GameObject* CreatePanel(engine::World& world, const engine::Prefab& resource,
                                std::string_view name, engine::GameObject* canvas);

// Plays a one-shot sound resource ("Sound/doorOpen"): it plays once and removes itself.
// With a position it is created there; otherwise where the resource places it.
void PlaySound(engine::World& world, const engine::Prefab& resource);
void PlaySoundAt(engine::World& world, const engine::Prefab& resource, const engine::Vec3& position);

}  // namespace game
