/*
 * Tells the navigation system when a gate closes or opens, and supplies the world box that the
 * bake turns into the gate's polygons.
 */
#include "engine/nav/NavMeshGate.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSystem.h"

#include <algorithm>

namespace engine {

void NavMeshGate::Bind(TypeBuilder<NavMeshGate>& t) {
  t.Field("center", &NavMeshGate::center).Field("size", &NavMeshGate::size).Field("closed", &NavMeshGate::closed);
}

void NavMeshGate::SetClosed(bool value) {
  if (closed == value) return;
  closed = value;
  if (auto* nav = GetWorld().GetSystem<NavMeshSystem>()) nav->ApplyGate(*this);
}

void NavMeshGate::OnDestroy() { SetClosed(false); }

void NavMeshGate::WorldBounds(Vec3& min, Vec3& max) const {
  const Mat4& toWorld = GetTransform().LocalToWorld();
  min = Vec3(kInfinity);
  max = Vec3(-kInfinity);
  // Bits 0, 1 and 2 of i choose the side on x, y and z: i = 5 gives (+, -, +). A rotated box can
  // have its extremes at any corner.
  for (int i = 0; i < 8; ++i) {
    Vec3 corner = center + size * 0.5f * Vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
    Vec3 p = Vec3(toWorld * Vec4(corner, 1));
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
}

}  // namespace engine
