// Bullet shapes for collider shapes, collider placement, and point-inside tests.
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/render/PrimitiveMesh.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <algorithm>

namespace engine {

namespace group {
// A pair needs the consent of both sides, so the table is symmetric: a bit added to one row
// belongs in the other row too. Static and kinematic objects do not meet, nor do two kinematic
// ones. An unknown group meets nothing.
int MaskFor(int g) {
  switch (g) {
    case Static: return Dynamic | MoverTrigger;
    case StaticTrigger: return Dynamic | Kinematic | MoverTrigger;
    case Dynamic: return Static | StaticTrigger | Dynamic | Kinematic | MoverTrigger;
    case Kinematic: return StaticTrigger | Dynamic | MoverTrigger;
    case MoverTrigger: return Static | StaticTrigger | Dynamic | Kinematic | MoverTrigger;
  }
  return 0;
}
}  // namespace group

namespace {

constexpr float kMinDimension = 1e-3f;

// Negative sizes count as positive, and zero becomes 0.001, so no shape is degenerate.
float AtLeast(float v) { return std::max(std::abs(v), kMinDimension); }

// Radius across the two axes other than `axis`, and length along it, after scaling.
void AxisDimensions(const ColliderShape& s, const Vec3& scale, float& radius, float& length) {
  // Example: radius 0.5, height 2, direction 1 and scale (2, 3, 1) give radius 1, from the larger
  // of 2 and 1, and length 6.
  int axis = std::clamp(s.direction, 0, 2);
  float across = 0;
  for (int i = 0; i < 3; ++i) {
    if (i != axis) across = std::max(across, std::abs(scale[i]));
  }
  radius = AtLeast(s.radius * across);
  length = AtLeast(s.height * std::abs(scale[axis]));
}

}  // namespace

// Builds the shape around its own origin with the scale worked in; the collider's centre offset is
// added by ColliderWorldTransform. The caller owns the result, but not the shared mesh it may
// refer to.
std::unique_ptr<btCollisionShape> BuildShape(const ColliderShape& s, const Vec3& scale, bool hull,
                                             btBvhTriangleMeshShape* sharedMesh) {
  Vec3 absScale = glm::abs(scale);
  switch (s.kind) {
    case ColliderShape::Kind::Box: {
      Vec3 half = glm::max(glm::abs(s.size * absScale) * 0.5f, Vec3(kMinDimension));
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      // The margin sits inside the box; thin boxes need a thinner one.
      float smallest = std::min({half.x, half.y, half.z});
      // A half extent of 1 keeps the margin 0.04, while one of 0.02 gets 0.01.
      box->setMargin(std::min(0.04f, smallest * 0.5f));
      return box;
    }
    case ColliderShape::Kind::Sphere: {
      // A sphere cannot be stretched, so the largest axis scale decides.
      float r = AtLeast(s.radius * std::max({absScale.x, absScale.y, absScale.z}));
      return std::make_unique<btSphereShape>(r);
    }
    case ColliderShape::Kind::Capsule: {
      float r, h;
      AxisDimensions(s, absScale, r, h);
      // The collider's height includes the round ends, Bullet's does not: height 2 with radius 0.5
      // leaves 1. If nothing is left, the capsule is a sphere.
      float straight = std::max(0.0f, h - 2 * r);
      if (straight <= 0) return std::make_unique<btSphereShape>(r);
      switch (std::clamp(s.direction, 0, 2)) {
        case 0: return std::make_unique<btCapsuleShapeX>(r, straight);
        case 2: return std::make_unique<btCapsuleShapeZ>(r, straight);
        default: return std::make_unique<btCapsuleShape>(r, straight);
      }
    }
    case ColliderShape::Kind::Cylinder: {
      float r, h;
      AxisDimensions(s, absScale, r, h);
      std::unique_ptr<btCylinderShape> cylinder;
      switch (std::clamp(s.direction, 0, 2)) {
        // Bullet wants half extents here, so the length is halved and the radius is not.
        case 0: cylinder = std::make_unique<btCylinderShapeX>(btVector3(h * 0.5f, r, r)); break;
        case 2: cylinder = std::make_unique<btCylinderShapeZ>(btVector3(r, r, h * 0.5f)); break;
        default: cylinder = std::make_unique<btCylinderShape>(btVector3(r, h * 0.5f, r)); break;
      }
      cylinder->setMargin(std::min(0.04f, std::min(r, h * 0.5f) * 0.5f));
      return cylinder;
    }
    case ColliderShape::Kind::Mesh: {
      Vec3 meshScale = glm::max(absScale, Vec3(kMinDimension));
      // Also taken when MeshShape had no triangles to offer.
      if (hull || !sharedMesh) {
        auto convex = std::make_unique<btConvexHullShape>();
        if (s.mesh) {
          // The false puts off the bounds update, which is then done once after the last point
          // instead of for each.
          for (const Vec3& v : s.mesh->positions) convex->addPoint(ToBt(v), false);
          convex->recalcLocalAabb();
        }
        convex->setLocalScaling(ToBt(meshScale));
        convex->setMargin(0.01f);
        return convex;
      }
      // A thin wrapper: many colliders can share one triangle tree, each at its own scale.
      return std::make_unique<btScaledBvhTriangleMeshShape>(sharedMesh, ToBt(meshScale));
    }
  }
  return std::make_unique<btSphereShape>(kMinDimension);
}

btTransform ColliderWorldTransform(const ColliderProxy& proxy) {
  const Transform& t = proxy.collider->GetTransform();
  if (proxy.character) {
    // The controller's capsule never tilts: only its centre follows the transform.
    return btTransform(btQuaternion::getIdentity(), ToBt(proxy.character->WorldCapsule().center));
  }
  return btTransform(ToBt(t.Rotation()), ToBt(t.TransformPoint(proxy.shape.center)));
}

// Moves the point into the shape's own space, so that position and rotation drop out and only
// scaled sizes are compared. Points on the surface count as inside.
bool ShapeContainsPoint(const ColliderProxy& proxy, const btTransform& world, const Vec3& point) {
  Vec3 p = FromBt(world.invXform(ToBt(point)));
  const ColliderShape& s = proxy.shape;
  Vec3 scale = glm::abs(proxy.scale);
  switch (s.kind) {
    case ColliderShape::Kind::Box: {
      Vec3 half = glm::abs(s.size * scale) * 0.5f;
      return std::abs(p.x) <= half.x && std::abs(p.y) <= half.y && std::abs(p.z) <= half.z;
    }
    case ColliderShape::Kind::Sphere:
      return glm::length(p) <= s.radius * std::max({scale.x, scale.y, scale.z});
    case ColliderShape::Kind::Capsule:
    case ColliderShape::Kind::Cylinder: {
      float r, h;
      AxisDimensions(s, scale, r, h);
      // A controller is measured by its live capsule, the same one that places it, and always
      // stands along y.
      if (proxy.character) {
        CharacterController::Capsule c = proxy.character->WorldCapsule();
        r = c.radius;
        h = 2 * (c.halfSegment + c.radius);
      }
      int axis = proxy.character ? 1 : std::clamp(s.direction, 0, 2);
      float along = p[axis];
      Vec3 radial = p;
      radial[axis] = 0;
      if (s.kind == ColliderShape::Kind::Cylinder) return std::abs(along) <= h * 0.5f && glm::length(radial) <= r;
      // With radius 0.5 and height 2, a point 0.9 along and 0.2 out lies 0.4 beyond the straight
      // part: 0.04 + 0.16 = 0.20 is within 0.25, so it is inside.
      float straight = std::max(0.0f, h * 0.5f - r);
      float beyond = std::max(0.0f, std::abs(along) - straight);
      return glm::length(radial) * glm::length(radial) + beyond * beyond <= r * r;
    }
    case ColliderShape::Kind::Mesh:
      // A triangle mesh is a surface with no interior, so no point is in it.
      if (!proxy.hull || !s.mesh) return false;
      {
        // A convex hull of a primitive: its own bounds are close enough.
        Vec3 lo(kInfinity), hi(-kInfinity);
        // The bounds start inverted, so a mesh without vertices contains nothing. They are worked
        // out again on each call, at a cost that grows with the vertex count.
        for (const Vec3& v : s.mesh->positions) {
          lo = glm::min(lo, v * scale);
          hi = glm::max(hi, v * scale);
        }
        return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
      }
  }
  return false;
}

}  // namespace engine
