/*
 * Sets an object on the terrain under it, once. Place marks the object as placed only after ground
 * was found, so a miss leaves a later call, such as the one in Awake, free to try again.
 */
#include "engine/terrain/PlaceOnGround.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/terrain/Terrain.h"

namespace engine {

void PlaceOnGround::Bind(TypeBuilder<PlaceOnGround>& t) { t.Field("offset", &PlaceOnGround::offset); }

void PlaceOnGround::Awake() {
  if (!placed) Place(Terrain::InWorld(GetWorld()));
}

bool PlaceOnGround::Place(const std::vector<const Terrain*>& terrains) {
  if (placed) return true;
  Transform& t = GetTransform();
  Vec3 p = t.Position();
  float ground = 0;
  if (!Terrain::GroundHeight(terrains, p.x, p.z, ground)) return false;
  placed = true;
  t.SetPosition(Vec3(p.x, ground + offset, p.z));
  return true;
}

}  // namespace engine
