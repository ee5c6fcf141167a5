#pragma once
// Lays a loaded scene on its ground before anything else sees it: scatters spread their
// copies, then objects with PlaceOnGround are set on the terrain. Installed before the
// navigation, so the navmesh is baked from the ground as the player will find it.
#include "engine/core/System.h"

namespace engine {

class TerrainSystem : public System {
 public:
  void OnSceneLoaded(World& world, const SceneInfo& scene) override;
};

}  // namespace engine
