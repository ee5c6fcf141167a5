#include "engine/nav/NavGeometry.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/render/PrimitiveMesh.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine {

namespace {

// Appends a primitive's triangles, each vertex placed by `place`; `mirrored` flips the
// winding back when the placement turns the solid inside out (negative scale).
void AppendMesh(const PrimitiveMesh& mesh, const std::function<Vec3(const Vec3&)>& place,
                bool mirrored, NavGeometry& out) {
  int base = int(out.vertices.size() / 3);
  for (const Vec3& p : mesh.positions) {
    Vec3 w = place(p);
    out.vertices.insert(out.vertices.end(), {w.x, w.y, w.z});
  }
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    int a = base + int(mesh.indices[i]), b = base + int(mesh.indices[i + 1]), c = base + int(mesh.indices[i + 2]);
    if (mirrored) std::swap(b, c);
    out.triangles.insert(out.triangles.end(), {a, b, c});
  }
}

// A y-axis shape turned to lie along axis 0 (x), 1 (y) or 2 (z); cyclic swaps keep the winding.
Vec3 AlongAxis(const Vec3& v, int direction) {
  if (direction == 0) return Vec3(v.y, v.z, v.x);
  if (direction == 2) return Vec3(v.z, v.x, v.y);
  return v;
}

// Round shapes keep their roundness under a non-uniform scale: the radius takes the largest
// scale across the axis, the length the scale along it.
struct RoundPlacement {
  Vec3 centre;
  Quat rotation;
  float axisScale;
  float radialScale;
};

RoundPlacement PlaceRound(const Collider& c, int direction) {
  const Transform& t = c.GetTransform();
  Vec3 s = glm::abs(t.LossyScale());
  int d = std::clamp(direction, 0, 2);
  float radial = 0;
  for (int i = 0; i < 3; ++i) {
    if (i != d) radial = std::max(radial, s[i]);
  }
  return {t.TransformPoint(c.center), t.Rotation(), s[d], radial};
}

bool Mirrored(const Transform& t) { return glm::determinant(glm::mat3(t.LocalToWorld())) < 0; }

// Records a solid whose bounds are those of the vertices appended since `firstVertex`.
void AddSolid(NavSolid solid, size_t firstVertex, NavGeometry& out) {
  solid.boundsMin = Vec3(INFINITY);
  solid.boundsMax = Vec3(-INFINITY);
  for (size_t i = firstVertex * 3; i + 2 < out.vertices.size(); i += 3) {
    Vec3 v(out.vertices[i], out.vertices[i + 1], out.vertices[i + 2]);
    solid.boundsMin = glm::min(solid.boundsMin, v);
    solid.boundsMax = glm::max(solid.boundsMax, v);
  }
  out.solids.push_back(solid);
}

Vec3 AxisVector(int direction) { return AlongAxis(Vec3(0, 1, 0), std::clamp(direction, 0, 2)); }

}  // namespace

bool NavSolid::Contains(const Vec3& p) const {
  switch (kind) {
    case Kind::Box: {
      Vec3 d = glm::abs(Vec3(worldToLocal * Vec4(p, 1.0f)) - centre);
      return d.x < halfSize.x && d.y < halfSize.y && d.z < halfSize.z;
    }
    case Kind::Sphere:
      return Distance(p, centre) < radius;
    case Kind::Capsule: {
      float t = std::clamp(glm::dot(p - centre, axis), -halfLength, halfLength);
      return Distance(p, centre + axis * t) < radius;
    }
    case Kind::Cylinder: {
      float t = glm::dot(p - centre, axis);
      return std::fabs(t) < halfLength && Distance(p, centre + axis * t) < radius;
    }
  }
  return false;
}

bool AppendColliderTriangles(const Collider& collider, NavGeometry& out) {
  const Transform& t = collider.GetTransform();
  const Mat4& toWorld = t.LocalToWorld();
  auto matrixPlace = [&](const Vec3& local) { return Vec3(toWorld * Vec4(local, 1.0f)); };

  const size_t first = out.vertices.size() / 3;
  if (auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
    Vec3 size = box->size, centre = box->center;
    AppendMesh(*GetPrimitiveMesh("box"), [&](const Vec3& v) { return matrixPlace(centre + v * size); },
               Mirrored(t), out);
    NavSolid solid;
    solid.kind = NavSolid::Kind::Box;
    solid.worldToLocal = glm::inverse(toWorld);
    solid.centre = centre;
    solid.halfSize = glm::abs(size) * 0.5f;
    AddSolid(solid, first, out);
    return true;
  }
  if (auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
    RoundPlacement p = PlaceRound(collider, 1);
    float diameter = 2.0f * sphere->radius * std::max(p.axisScale, p.radialScale);
    AppendMesh(*GetPrimitiveMesh("sphere"), [&](const Vec3& v) { return p.centre + p.rotation * (v * diameter); },
               false, out);
    NavSolid solid;
    solid.kind = NavSolid::Kind::Sphere;
    solid.centre = p.centre;
    solid.radius = 0.5f * diameter;
    AddSolid(solid, first, out);
    return true;
  }
  if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
    // The primitive capsule has radius 0.5 and caps centred 0.5 above and below the middle;
    // stretch the straight part and scale the caps separately so they stay round.
    RoundPlacement p = PlaceRound(collider, capsule->direction);
    float radius = capsule->radius * p.radialScale;
    float halfStraight = std::max(0.0f, 0.5f * capsule->height * p.axisScale - radius);
    float k = radius / 0.5f;
    int dir = capsule->direction;
    AppendMesh(*GetPrimitiveMesh("capsule"),
               [&](const Vec3& v) {
                 float capY = std::max(0.0f, std::fabs(v.y) - 0.5f) * k;
                 Vec3 shaped(v.x * k, std::copysign(halfStraight + capY, v.y), v.z * k);
                 return p.centre + p.rotation * AlongAxis(shaped, dir);
               },
               false, out);
    NavSolid solid;
    solid.kind = NavSolid::Kind::Capsule;
    solid.centre = p.centre;
    solid.axis = p.rotation * AxisVector(dir);
    solid.radius = radius;
    solid.halfLength = halfStraight;
    AddSolid(solid, first, out);
    return true;
  }
  if (auto* cylinder = dynamic_cast<const CylinderCollider*>(&collider)) {
    // The primitive cylinder: radius 0.5, height 2.
    RoundPlacement p = PlaceRound(collider, cylinder->direction);
    float k = cylinder->radius * p.radialScale / 0.5f;
    float halfHeight = 0.5f * cylinder->height * p.axisScale;
    int dir = cylinder->direction;
    AppendMesh(*GetPrimitiveMesh("cylinder"),
               [&](const Vec3& v) { return p.centre + p.rotation * AlongAxis(Vec3(v.x * k, v.y * halfHeight, v.z * k), dir); },
               false, out);
    NavSolid solid;
    solid.kind = NavSolid::Kind::Cylinder;
    solid.centre = p.centre;
    solid.axis = p.rotation * AxisVector(dir);
    solid.radius = 0.5f * k;
    solid.halfLength = halfHeight;
    AddSolid(solid, first, out);
    return true;
  }
  // Mesh colliders and the other colliders made of triangles (terrain): only surfaces, a mesh
  // need not be closed.
  if (!dynamic_cast<const CharacterController*>(&collider)) {
    ColliderShape shape = collider.Shape();
    if (shape.kind != ColliderShape::Kind::Mesh || !shape.mesh) return false;
    Vec3 centre = shape.center;
    AppendMesh(*shape.mesh, [&](const Vec3& v) { return matrixPlace(centre + v); }, Mirrored(t), out);
    return true;
  }
  return false;  // a character controller: it moves, whatever its object says
}

NavGeometry CollectStaticGeometry(World& world) {
  NavGeometry geometry;
  for (GameObject* obj : world.AllObjects()) {
    if (!obj->IsStatic() || !obj->ActiveInHierarchy() || obj->IsDestroyPending()) continue;
    for (Collider* c : obj->GetComponents<Collider>()) {
      if (!c->Enabled() || c->isTrigger) continue;
      if (!AppendColliderTriangles(*c, geometry) && !dynamic_cast<CharacterController*>(c)) {
        Log::Once(LogLevel::Warning, "navmesh-mesh:" + obj->Name(),
                  "navmesh: the mesh collider of \"" + obj->Name() + "\" has no known mesh; it is left out");
      }
    }
  }
  return geometry;
}

}  // namespace engine
