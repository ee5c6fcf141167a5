#pragma once
// Inside the physics module only: the Bullet objects behind colliders and rigid bodies, and
// the world that owns them. Nothing outside engine/physics includes this header.
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactEvents.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class CharacterController;

inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 FromBt(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// Broadphase groups. Pairs are only formed where something can come of them: contacts need a
// dynamic body, trigger events need a trigger and something that moves with a body or a
// character controller.
namespace group {
constexpr int Static = 1 << 6;         // solid, moves only when its transform is set
constexpr int StaticTrigger = 1 << 7;  // trigger on such an object
constexpr int Dynamic = 1 << 8;        // a simulated body
constexpr int Kinematic = 1 << 9;      // a kinematic body, a character controller, its hierarchy
constexpr int MoverTrigger = 1 << 10;  // trigger moving with a body or a character controller
int MaskFor(int g);
}  // namespace group

// What a Bullet collision object's user pointer points at.
struct PhysicsHost {
  enum class Kind { Collider, Body } kind;
  // Objects with the same key never pair up: the parts of one body, a character controller and
  // the colliders of its own hierarchy.
  const void* ownerKey = nullptr;
  explicit PhysicsHost(Kind k) : kind(k) {}
};

struct BodyProxy;

// A registered collider. It is either a collision object of its own (static colliders,
// triggers, character controllers) or one part of a body's compound shape.
struct ColliderProxy : PhysicsHost {
  ColliderProxy() : PhysicsHost(Kind::Collider) {}
  uint32_t id = 0;
  Collider* collider = nullptr;
  CharacterController* character = nullptr;  // when the collider is one
  size_t slot = 0;                           // index in the world's collider list

  // What the Bullet shape was built from.
  ColliderShape shape;
  Vec3 scale{1};
  bool trigger = false;
  bool hull = false;  // a mesh built as a convex hull (part of a moving body)
  std::unique_ptr<btCollisionShape> btShape;

  std::unique_ptr<btCollisionObject> object;  // null while a solid part of a body
  int objectGroup = 0;
  bool fixed = false;  // its object is in the broadphase only (see BulletWorld)
  BodyProxy* body = nullptr;                 // the body it moves with
  CharacterController* mover = nullptr;      // or the character controller it moves with
  int childIndex = -1;                       // its index in the body's compound
  btTransform localToBody = btTransform::getIdentity();
  uint64_t version = 0;  // transform version last synced
  const Transform* parent = nullptr;  // when placed: re-placed if the object is re-parented
  const Transform* transform = nullptr;  // the collider's object's, cached for the per-step check
  bool markedStatic = false;             // its object is marked static: fields checked when moved
  bool fieldsSet = false;                // or when a field was set by name since the last sync
  // How the world notices its changes when standalone: its transform is watched (a move is
  // told), and unless it is marked static it is in the list whose fields are compared every
  // step (its index there). A body's parts are looked at with their body.
  Transform* watching = nullptr;
  size_t everyStepSlot = kNotListed;
  static constexpr size_t kNotListed = ~size_t(0);

  bool Standalone() const { return object != nullptr; }
};

struct BodyProxy : PhysicsHost {
  BodyProxy() : PhysicsHost(Kind::Body) {}
  Rigidbody* rigidbody = nullptr;
  size_t slot = 0;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btSphereShape> placeholder;  // stands in while the body has no solid part
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderProxy*> parts;     // solid colliders, by compound child index
  std::vector<ColliderProxy*> triggers;  // triggers that move with it
  bool inWorld = false;
  // Settings as applied to Bullet.
  bool kinematic = false;
  bool gravity = true;
  float mass = 1;
  float drag = 0;
  float angularDrag = 0;
  uint64_t version = 0;
  btVector3 velocityBeforeStep{0, 0, 0};
  btVector3 positionBeforeStep{0, 0, 0};
};

// A Bullet triangle mesh shared by every collider using one mesh. A mesh built by code is
// watched through `owner`: once it is gone the entry is stale (its address may come back).
struct SharedMesh {
  std::weak_ptr<const PrimitiveMesh> owner;
  bool built = false;  // from a mesh built by code
  std::unique_ptr<btTriangleIndexVertexArray> triangles;
  std::unique_ptr<btBvhTriangleMeshShape> shape;
};

// Builds the Bullet shape for a collider shape at a scale; `hull` makes meshes convex.
std::unique_ptr<btCollisionShape> BuildShape(const ColliderShape& shape, const Vec3& scale, bool hull,
                                             btBvhTriangleMeshShape* sharedMesh);
// The collider's world placement (its centre offset applied; characters stay upright).
btTransform ColliderWorldTransform(const ColliderProxy& proxy);
// True when a world point lies inside the collider's solid shape (meshes are surfaces: never).
bool ShapeContainsPoint(const ColliderProxy& proxy, const btTransform& worldTransform, const Vec3& point);

// The physics module's way to the components' private handles.
struct PhysicsAccess {
  static ColliderProxy*& Proxy(Collider& c) { return c.proxy; }
  static ColliderProxy* Proxy(const Collider& c) { return c.proxy; }
  static BodyProxy*& Proxy(Rigidbody& r) { return r.proxy; }
  static BodyProxy* Proxy(const Rigidbody& r) { return r.proxy; }
  static Vec3& StoredVelocity(Rigidbody& r) { return r.velocity; }
  static Vec3& StoredAngularVelocity(Rigidbody& r) { return r.angularVelocity; }
};

// Colliders cost nothing for their placement while nothing moves them: their transforms tell
// the world when they change (a dirty list), and only those are synced, at the next step or
// the next query. Fields set by name are told the same way. Fields that code writes directly
// are compared each step for colliders not marked static (a few compares, nothing built).
struct ColliderWatch {
  std::vector<ColliderProxy*> proxies;
  bool queued = false;
};

struct PhysicsWorld::Impl : TransformListener {
  Impl();
  ~Impl();

  // Bullet's default pools hold 4,096 contact manifolds and 4,096 pair algorithms, 4 MB
  // written through when the world is made; our scenes touch a few dozen pairs at once. Past
  // the pools Bullet takes each one from the heap, so only their size is a guess.
  static btDefaultCollisionConstructionInfo SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
  }

  btDefaultCollisionConfiguration config{SmallPools()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  BulletWorld world{&dispatcher, &broadphase, &solver, &config};
  std::unique_ptr<btOverlapFilterCallback> pairFilter;

  std::vector<std::unique_ptr<ColliderProxy>> colliders;
  std::vector<std::unique_ptr<BodyProxy>> bodies;
  std::map<const PrimitiveMesh*, SharedMesh> meshes;
  std::vector<ColliderProxy*> everyStep;  // registered colliders not marked static
  std::unordered_map<Transform*, ColliderWatch> watched;
  std::vector<Transform*> changed;  // watched transforms moved since the last sync
  uint32_t nextId = 1;
  ContactEvents events;
  Vec3 gravity{0, -9.81f, 0};
  float stepSeconds = 0.02f;
  // Transforms are synced into Bullet before each step (everything) and before the first
  // query after anything could have moved, a new frame or a new step (all but static-marked).
  long long syncedFrame = -1;
  long long steps = 0;
  long long syncedStep = -1;
  World* owner = nullptr;

  // --- Registration (PhysicsRegistry.cpp) ------------------------------------------------
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);
  // Puts a collider where it belongs now: a part of its body, or an object of its own.
  void Place(ColliderProxy& p);
  void Detach(ColliderProxy& p);
  // Takes a standalone collider's object out of Bullet (and drops it).
  void RemoveObject(ColliderProxy& p);
  void RebuildShape(ColliderProxy& p);
  void RebuildBody(BodyProxy& b);
  void ApplyBodySettings(BodyProxy& b);
  void AddToWorld(BodyProxy& b);
  void RemoveFromWorld(BodyProxy& b);
  // Watches a standalone collider's transform and keeps it in the every-step list unless it
  // is marked static; Untrack takes it out of both.
  void Track(ColliderProxy& p, bool standalone);
  void Untrack(ColliderProxy& p);
  void Unlist(ColliderProxy& p);
  void Unwatch(ColliderProxy& p);
  void TransformChanged(Transform& transform) override;
  // A field of the collider was set by name: it is looked at in the next sync.
  void FieldsChanged(ColliderProxy& p);
  // Re-places every registered collider of a subtree (a body or controller came or went).
  void ReplaceHierarchy(GameObject& root);
  // The shared Bullet mesh of a shape's mesh, built on first use; null for other shapes.
  btBvhTriangleMeshShape* MeshShape(const ColliderShape& shape);
  // Wakes sleeping bodies within the box (what rested on or against something that moved or went).
  void WakeAround(const btVector3& lo, const btVector3& hi);
  void WakeAround(const btCollisionObject& object);

  // --- The step (PhysicsWorld.cpp) -------------------------------------------------------
  void Step(float dt);
  void SyncAll();
  void SyncMoved();
  void SyncIfStale();
  void SyncCollider(ColliderProxy& p);
  void SyncFields(ColliderProxy& p);
  void SyncBody(BodyProxy& b);
  void WriteBack();
  void CollectPairs();
  void StopFastBodiesAtSolids();
  void ObserveSweptTriggers();
  btTransform BodyWorldTransform(const BodyProxy& b) const;

  // --- Queries (PhysicsQueries.cpp) -------------------------------------------------------
  ColliderProxy* ProxyOf(const btCollisionObject* object, int childIndex) const;
  btTransform PartWorldTransform(const ColliderProxy& p) const;
  bool Accepts(const ColliderProxy& p, const PhysicsWorld::QueryFilter& filter) const;
  void RayAll(const Vec3& origin, const Vec3& direction, float maxDistance,
              const PhysicsWorld::QueryFilter& filter, bool firstOnly, std::vector<RaycastHit>& out);
  bool SphereSweep(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                   const PhysicsWorld::QueryFilter& filter, RaycastHit& out);
  void Overlap(const btCollisionShape& shape, const btTransform& where,
               const PhysicsWorld::QueryFilter& filter, std::vector<Collider*>& out);
  float ClampedLength(const Vec3& origin, float maxDistance) const;
};

}  // namespace engine
