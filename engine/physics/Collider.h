#pragma once
// Collider components: the shapes physics, rays, triggers and the navigation bake use.
// Shapes are in the object's local space (scaled by its transform): `center` offsets them.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <string>

namespace engine {

template <class T>
class TypeBuilder;

class Collider : public Component {
 public:
  Vec3 center{0};
  bool isTrigger = false;

  ~Collider() override;
};

// A box of `size` (metres, before the object's scale).
class BoxCollider : public Collider {
 public:
  Vec3 size{1, 1, 1};
  static void Bind(TypeBuilder<BoxCollider>& t);
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  static void Bind(TypeBuilder<SphereCollider>& t);
};

// A capsule whose total `height` (including both caps) runs along `direction`: 0 = x, 1 = y, 2 = z.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;
  static void Bind(TypeBuilder<CapsuleCollider>& t);
};

class CylinderCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;
  static void Bind(TypeBuilder<CylinderCollider>& t);
};

// The triangles of a primitive mesh ("box", "sphere", "capsule", "cylinder", "plane", "quad";
// empty = the object's MeshRenderer mesh), scaled by the transform.
class MeshCollider : public Collider {
 public:
  std::string mesh;
  static void Bind(TypeBuilder<MeshCollider>& t);
};

}  // namespace engine
