#include "engine/EngineSystems.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PointerSystem.h"
#include "engine/platform/AdvertisingSdk.h"
#include "engine/platform/WebRequests.h"
#include "engine/terrain/TerrainSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiNavigation.h"

namespace engine {

void InstallEngineSystems(World& world) {
  // Frame order matters: input opens the frame's events before the UI and the 3D pointer.
  world.AddSystem(std::make_unique<InputSystem>());
  // Physics runs in the fixed steps: one Bullet step each, then trigger and collision events.
  world.AddSystem(std::make_unique<PhysicsWorld>());
  // The interface gets each press first (then its menus the keys), then the 3D pointer gets the
  // press too.
  world.AddSystem(std::make_unique<EventSystem>());
  world.AddSystem(std::make_unique<UiNavigation>());
  world.AddSystem(std::make_unique<PointerSystem>());
  // A loaded scene is laid on its terrain before the navmesh is baked from it.
  world.AddSystem(std::make_unique<TerrainSystem>());
  // Navmesh bake at scene load; after Update the agents move their objects, before anything
  // poses or hears them.
  world.AddSystem(std::make_unique<NavMeshSystem>());
  // After Update: animators pose the figures, then audio follows sources and the listener.
  world.AddSystem(std::make_unique<AnimationSystem>());
  world.AddSystem(std::make_unique<AudioSystem>());
  // Still after Update: finished web requests, then the advertising SDK's queued events, so
  // the timed sequences and delayed calls that follow see both.
  world.AddSystem(std::make_unique<WebRequests>(world));
  world.AddSystem(std::make_unique<AdvertisingService>());
}

}  // namespace engine
