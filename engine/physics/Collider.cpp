/*
 * Adds colliders to the physics world and takes them out, and turns their fields into the
 * ColliderShape values it works from. Each concrete collider's Shape() builds a description from
 * the fields as they are now, while StillDescribes() compares the fields with an earlier
 * description. The two have to treat a field alike, or an untouched collider would look changed at
 * each check. Fields set by name end in FieldsChanged(), which passes the collider's proxy on to
 * the physics world; a null proxy means the collider is not registered.
 */
#include "engine/physics/Collider.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"

#include <algorithm>

namespace engine {

Collider::~Collider() = default;

void Collider::OnEnable() {
  if (PhysicsWorld* w = PhysicsWorld::Of(GetWorld())) w->Add(*this);
}

void Collider::OnDisable() {
  if (PhysicsWorld* w = PhysicsWorld::Of(GetWorld())) w->Remove(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
  // A registered collider trusts its proxy alone: with no body there the answer is null, and the
  // parents are not searched. The walk below serves unregistered colliders and finds the nearest
  // Rigidbody, starting at the collider's own object.
  if (proxy) return proxy->body ? proxy->body->rigidbody : nullptr;
  for (const Transform* t = &GetTransform(); t; t = t->Parent()) {
    if (auto* rb = t->GetGameObject().GetComponent<Rigidbody>()) return rb;
  }
  return nullptr;
}

// Boxes the shape in local space, transforms the eight corners and boxes those again. The result
// encloses the shape but can be loose: a sphere of radius 1 turned 45 degrees about y gets x from
// -1.41 to 1.41.
Bounds Collider::WorldBounds() const {
  ColliderShape s = Shape();
  Vec3 lo, hi;
  switch (s.kind) {
    case ColliderShape::Kind::Box:
      lo = -s.size * 0.5f;
      hi = s.size * 0.5f;
      break;
    case ColliderShape::Kind::Sphere:
      lo = Vec3(-s.radius);
      hi = Vec3(s.radius);
      break;
    case ColliderShape::Kind::Capsule:
    case ColliderShape::Kind::Cylinder: {
      int axis = std::clamp(s.direction, 0, 2);
      hi = Vec3(s.radius);
      // Half the total height, but at least the radius: radius 0.5 with height 0.6 reaches 0.5
      // along the axis, not 0.3.
      hi[axis] = std::max(s.height * 0.5f, s.radius);
      lo = -hi;
      break;
    }
    case ColliderShape::Kind::Mesh:
      // Inverted limits, so that the first vertex sets both.
      lo = Vec3(kInfinity);
      hi = Vec3(-kInfinity);
      if (s.mesh) {
        for (const Vec3& v : s.mesh->positions) {
          lo = glm::min(lo, v);
          hi = glm::max(hi, v);
        }
      }
      // Still inverted means there was no mesh or no vertex; the bounds shrink to the point at
      // center instead of staying infinite.
      if (lo.x > hi.x) lo = hi = Vec3(0);
      break;
  }
  Bounds out{Vec3(kInfinity), Vec3(-kInfinity)};
  const Transform& t = GetTransform();
  for (int corner = 0; corner < 8; ++corner) {
    // Each bit of corner picks one axis: 5 is binary 101 and gives hi.x, lo.y, hi.z.
    Vec3 local((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z);
    Vec3 world = t.TransformPoint(s.center + local);
    out.min = glm::min(out.min, world);
    out.max = glm::max(out.max, world);
  }
  return out;
}

void Collider::FieldsChanged() {
  if (!proxy) return;  // read afresh when it joins
  if (PhysicsWorld* w = PhysicsWorld::Of(GetWorld())) w->Internals().FieldsChanged(*proxy);
}

namespace {
// The fields every collider has, bound on the concrete type.
template <class T>
TypeBuilder<T>& BindCommon(TypeBuilder<T>& t) {
  // &Collider::center is a pointer to a member of Collider, so it is cast to the concrete type the
  // builder works on.
  return t.Field("center", static_cast<Vec3 T::*>(&Collider::center))
      .Field("isTrigger", static_cast<bool T::*>(&Collider::isTrigger));
}
}  // namespace

namespace {
// A capsule's or cylinder's fields against the shape built from them.
bool SameRound(const ColliderShape& s, ColliderShape::Kind kind, const Vec3& center, float radius, float height,
               int direction) {
  // Clamped just as Shape() does it. With direction 5 the shape holds 2, and comparing the raw 5
  // would report a change at each check.
  return s.kind == kind && s.center == center && s.radius == radius && s.height == height &&
         s.direction == std::clamp(direction, 0, 2);
}
}  // namespace

bool BoxCollider::StillDescribes(const ColliderShape& s) const {
  return s.kind == ColliderShape::Kind::Box && s.center == center && s.size == size;
}

bool SphereCollider::StillDescribes(const ColliderShape& s) const {
  return s.kind == ColliderShape::Kind::Sphere && s.center == center && s.radius == radius;
}

bool CapsuleCollider::StillDescribes(const ColliderShape& s) const {
  return SameRound(s, ColliderShape::Kind::Capsule, center, radius, height, direction);
}

bool CylinderCollider::StillDescribes(const ColliderShape& s) const {
  return SameRound(s, ColliderShape::Kind::Cylinder, center, radius, height, direction);
}

void BoxCollider::Bind(TypeBuilder<BoxCollider>& t) {
  BindCommon(t).Field("size", &BoxCollider::size, {.min = 0, .unit = "m"}).AfterFieldSet(&BoxCollider::FieldsChanged);
}

ColliderShape BoxCollider::Shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.center = center;
  s.size = size;
  return s;
}

void SphereCollider::Bind(TypeBuilder<SphereCollider>& t) {
  BindCommon(t)
      .Field("radius", &SphereCollider::radius, {.min = 0, .unit = "m"})
      .AfterFieldSet(&SphereCollider::FieldsChanged);
}

ColliderShape SphereCollider::Shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.center = center;
  s.radius = radius;
  return s;
}

void CapsuleCollider::Bind(TypeBuilder<CapsuleCollider>& t) {
  BindCommon(t)
      .Field("radius", &CapsuleCollider::radius, {.min = 0, .unit = "m"})
      .Field("height", &CapsuleCollider::height, {.min = 0, .unit = "m"})
      .Field("direction", &CapsuleCollider::direction, {.min = 0, .max = 2, .unit = "axis (0 x, 1 y, 2 z)"})
      .AfterFieldSet(&CapsuleCollider::FieldsChanged);
}

ColliderShape CapsuleCollider::Shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.center = center;
  s.radius = radius;
  s.height = height;
  // Code can set direction outside 0 to 2, and WorldBounds() uses the value as a vector index.
  s.direction = std::clamp(direction, 0, 2);
  return s;
}

void CylinderCollider::Bind(TypeBuilder<CylinderCollider>& t) {
  BindCommon(t)
      .Field("radius", &CylinderCollider::radius, {.min = 0, .unit = "m"})
      .Field("height", &CylinderCollider::height, {.min = 0, .unit = "m"})
      .Field("direction", &CylinderCollider::direction, {.min = 0, .max = 2, .unit = "axis (0 x, 1 y, 2 z)"})
      .AfterFieldSet(&CylinderCollider::FieldsChanged);
}

ColliderShape CylinderCollider::Shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Cylinder;
  s.center = center;
  s.radius = radius;
  s.height = height;
  s.direction = std::clamp(direction, 0, 2);
  return s;
}

void MeshCollider::Bind(TypeBuilder<MeshCollider>& t) {
  BindCommon(t).Field("mesh", &MeshCollider::mesh).AfterFieldSet(&MeshCollider::FieldsChanged);
}

// The name comes from the field, else from the MeshRenderer on the same object, else it is "box".
// With no StillDescribes() override here, the base version calls this for each check, which is why
// the resolved mesh is cached.
ColliderShape MeshCollider::Shape() const {
  const std::string* name = &mesh;
  if (mesh.empty()) {
    auto* renderer = GetGameObject().GetComponent<MeshRenderer>();
    // Static because name keeps pointing at it after this block ends.
    static const std::string box = "box";
    name = renderer ? &renderer->mesh : &box;
  }
  // A name that does not resolve leaves resolvedMesh null, so it is looked up again on each call.
  if (*name != resolvedName || !resolvedMesh) {
    resolvedName = *name;
    resolvedMesh = GetPrimitiveMesh(*name);
    if (!resolvedMesh) {
      Log::Once(LogLevel::Warning, "MeshCollider:" + *name,
                "MeshCollider on \"" + GetGameObject().Name() + "\": unknown mesh \"" + *name + "\", using a box");
    }
  }
  ColliderShape s;
  s.center = center;
  if (!resolvedMesh) {
    s.kind = ColliderShape::Kind::Box;
    return s;
  }
  s.kind = ColliderShape::Kind::Mesh;
  s.mesh = resolvedMesh;
  return s;
}

}  // namespace engine
