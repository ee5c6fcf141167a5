#pragma once
// The walkable geometry of a scene for the navmesh bake: the world shapes of the colliders on
// objects marked static. Moving things (doors, lids, props) are left out, so paths run
// through doorways whatever state the doors are in.
#include "engine/nav/NavMeshBuilder.h"

namespace engine {

class Collider;
class World;

// Every enabled, non-trigger collider on an active static object.
NavGeometry CollectStaticGeometry(World& world);

// Appends one collider's world-space triangles; false (nothing added) for a mesh collider
// whose mesh is unknown and for character controllers.
bool AppendColliderTriangles(const Collider& collider, NavGeometry& out);

}  // namespace engine
