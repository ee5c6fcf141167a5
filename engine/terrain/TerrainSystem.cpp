/*
 * Two passes over the active objects of a loaded scene put its content on the ground. The first
 * spreads each Scatter, the second sets each PlaceOnGround, and both work from one list of
 * terrains gathered beforehand.
 */
#include "engine/terrain/TerrainSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/terrain/PlaceOnGround.h"
#include "engine/terrain/Scatter.h"
#include "engine/terrain/Terrain.h"

namespace engine {

void TerrainSystem::OnSceneLoaded(World& world, const SceneInfo&) {
  std::vector<const Terrain*> terrains = Terrain::InWorld(world);
  for (GameObject* obj : world.AllObjects()) {
    if (!obj->ActiveInHierarchy()) continue;
    for (Scatter* scatter : obj->GetComponents<Scatter>()) scatter->Spread(terrains);
  }
  // Scatters spread even without terrain; only placing needs some.
  if (terrains.empty()) return;
  // After the scatters: their copies may carry PlaceOnGround too.
  for (GameObject* obj : world.AllObjects()) {
    if (!obj->ActiveInHierarchy()) continue;
    for (PlaceOnGround* place : obj->GetComponents<PlaceOnGround>()) place->Place(terrains);
  }
}

}  // namespace engine
