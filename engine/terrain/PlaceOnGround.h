#pragma once
// Puts its object on the terrain: its world height becomes the ground's under it plus
// `offset`, once, when the scene loads (before the navmesh bake, so placed walls and floors
// are baked where they stand) or, for a copy made later, when it wakes. Where no terrain
// reaches, the object stays where it is. Rotation and x, z are left alone.
#include "engine/core/Component.h"

#include <vector>

namespace engine {

template <class T>
class TypeBuilder;
class Terrain;

class PlaceOnGround : public Component {
 public:
  float offset = 0.0f;  // metres above the ground

  static void Bind(TypeBuilder<PlaceOnGround>& t);

  void Awake() override;
  // Moves the object onto the ground of `terrains` now (the first call only); false when none
  // is under it.
  bool Place(const std::vector<const Terrain*>& terrains);

 private:
  bool placed = false;
};

}  // namespace engine
