#pragma once
// Collider components: the shapes physics, rays, triggers and the navigation bake use.
// Shapes are in the object's local space (scaled by its transform): `center` offsets them.
// An enabled collider on an active object is part of the physics world; it follows its
// object's transform (moving a collider without a rigid body is allowed, just not free).
// Field changes take effect at the next physics step. On objects marked static (level
// geometry, which never moves) fields set by name are noticed too; ones set by code are noticed
// when the object is moved or re-enabled, or at once after FieldsChanged().
#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <memory>
#include <string>

namespace engine {

template <class T>
class TypeBuilder;
struct PrimitiveMesh;
class Rigidbody;
struct ColliderProxy;  // the physics world's record of a registered collider

// An axis-aligned box in world space.
struct Bounds {
  Vec3 min{0};
  Vec3 max{0};
  Vec3 Center() const { return (min + max) * 0.5f; }
  Vec3 Size() const { return max - min; }
  bool Contains(const Vec3& p) const {
    return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
  }
};

// What a collider is, in its object's local space before scaling.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule, Cylinder, Mesh } kind = Kind::Box;
  Vec3 center{0};
  Vec3 size{1, 1, 1};   // box
  float radius = 0.5f;  // sphere, capsule, cylinder
  float height = 2.0f;  // capsule, cylinder: total length along `direction`
  int direction = 1;    // 0 = x, 1 = y, 2 = z
  const PrimitiveMesh* mesh = nullptr;
  // Set, to the same mesh, when code built it: whoever uses the shape keeps the mesh alive.
  std::shared_ptr<const PrimitiveMesh> sharedMesh;
  bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
 public:
  Vec3 center{0};
  bool isTrigger = false;

  ~Collider() override;

  void OnEnable() override;
  void OnDisable() override;

  // The shape as currently set (fields read now; changes take effect at the next physics step).
  virtual ColliderShape Shape() const = 0;
  // Whether the fields still describe `shape` (an earlier Shape()), read without building a
  // new one: the physics step asks this of its colliders each step.
  virtual bool StillDescribes(const ColliderShape& shape) const { return Shape() == shape; }
  // The world-space bounds of the shape at the object's current placement.
  Bounds WorldBounds() const;
  // The rigid body this collider moves with (on its object or an ancestor), or null.
  Rigidbody* AttachedRigidbody() const;
  // Registered with a physics world (enabled, on an active object, and a world exists).
  bool InPhysicsWorld() const { return proxy != nullptr; }
  // A field was set by name (scene file, script): the next physics step looks at this
  // collider even when its object is marked static. Code that sets a field of a collider
  // marked static calls it too.
  void FieldsChanged();

 private:
  friend struct PhysicsAccess;
  ColliderProxy* proxy = nullptr;
};

// A box of `size` (metres, before the object's scale).
class BoxCollider : public Collider {
 public:
  Vec3 size{1, 1, 1};
  static void Bind(TypeBuilder<BoxCollider>& t);
  ColliderShape Shape() const override;
  bool StillDescribes(const ColliderShape& shape) const override;
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  static void Bind(TypeBuilder<SphereCollider>& t);
  ColliderShape Shape() const override;
  bool StillDescribes(const ColliderShape& shape) const override;
};

// A capsule whose total `height` (including both caps) runs along `direction`: 0 = x, 1 = y, 2 = z.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;
  static void Bind(TypeBuilder<CapsuleCollider>& t);
  ColliderShape Shape() const override;
  bool StillDescribes(const ColliderShape& shape) const override;
};

class CylinderCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;
  static void Bind(TypeBuilder<CylinderCollider>& t);
  ColliderShape Shape() const override;
  bool StillDescribes(const ColliderShape& shape) const override;
};

// The triangles of a primitive mesh ("box", "sphere", "capsule", "cylinder", "plane", "quad";
// empty = the object's MeshRenderer mesh), scaled by the transform. Rays hit only the faces'
// outer sides. On a moving rigid body the mesh's convex hull is used.
class MeshCollider : public Collider {
 public:
  std::string mesh;
  static void Bind(TypeBuilder<MeshCollider>& t);
  ColliderShape Shape() const override;

 private:
  // The last resolved name and mesh, so the per-step shape check needs no lookup.
  mutable std::string resolvedName;
  mutable const PrimitiveMesh* resolvedMesh = nullptr;
};

}  // namespace engine
