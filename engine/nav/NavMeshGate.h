#pragma once
// A doorway that navigation agents may not pass while it is closed: a door that never opens
// for them (a code door, bars), which a navmesh baked through doorways would otherwise let
// them walk through. The box (in the object's local space, as it stands when the scene
// loads) becomes navmesh polygons of its own at the bake; closing the gate takes those
// polygons out of every agent's path, opening it puts them back. The player's walking is not
// affected: only the navmesh queries are.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

template <class T>
class TypeBuilder;

class NavMeshGate : public Component {
 public:
  Vec3 center{0};        // of the box, local space
  Vec3 size{1.3f, 2.4f, 0.4f};  // metres before the object's scale: a doorway's width, height, depth
  bool closed = false;

  static void Bind(TypeBuilder<NavMeshGate>& t);

  bool Closed() const { return closed; }
  // Closes or opens the doorway for agents at once; paths through it are planned again.
  void SetClosed(bool value);
  // Whatever blocked the doorway is gone with the gate (a wall broken through, a door taken
  // off): it opens.
  void OnDestroy() override;

  // The box's world bounds now.
  void WorldBounds(Vec3& min, Vec3& max) const;

  // Set by the navigation system at the bake: the polygons' area, 0 when the gate missed the
  // bake (added later, or no navmesh) and so blocks nothing.
  unsigned char area = 0;
};

}  // namespace engine
