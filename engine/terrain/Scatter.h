#pragma once
// Spreads copies of a prefab over a rectangle of ground (trees round a clearing, bushes along
// a fence): `count` copies at places drawn from `seed`, at least `spacing` apart, each turned
// at random about the vertical, scaled between scale.x and scale.y and stood on the terrain.
// They keep out of the `keepOut` circles (x, z, radius in world metres) and off ground lower
// than `minHeight` or higher than `maxHeight` (world y). Where no room is found for a copy
// after a few tries, there are fewer. The copies become children of the scatter's object, and
// static when it is. Made once when the scene loads (before the navmesh bake, so their
// colliders are baked) or, for a scatter made later, when it wakes; the same fields always
// give the same places.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <string>
#include <vector>

namespace engine {

template <class T>
class TypeBuilder;
class Terrain;

class Scatter : public Component {
 public:
  std::string prefab;          // resource path of what is spread
  int count = 10;
  int seed = 1;
  Vec2 area{20, 20};           // the rectangle, x by z metres, centred on the object
  float spacing = 2.0f;        // least distance between two copies, m
  Vec2 scale{1, 1};            // smallest and largest scale
  std::vector<Vec3> keepOut;   // circles (x, z, radius)
  float minHeight = -1000.0f;  // ground heights allowed, world y
  float maxHeight = 1000.0f;

  static void Bind(TypeBuilder<Scatter>& t);

  void Awake() override;
  // Makes the copies now (the first call only) and returns how many were made.
  int Spread(const std::vector<const Terrain*>& terrains);

 private:
  bool spread = false;
};

}  // namespace engine
