#include "engine/physics/PhysicsWorld.h"

#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

namespace engine {

namespace {

// A contact this close (metres apart) counts as touching; Bullet keeps points up to 2 cm.
constexpr float kContactSlop = 0.005f;

// Pairs form by group and mask, and never between the parts of one owner.
class PairFilter : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) {
      return false;
    }
    auto* a = static_cast<const PhysicsHost*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
    auto* b = static_cast<const PhysicsHost*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
    return !(a && b && a->ownerKey == b->ownerKey);
  }
};

bool NearlyEqual(const btTransform& a, const btTransform& b) {
  return (a.getOrigin() - b.getOrigin()).length2() < 1e-10f &&
         std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1.0f) < 1e-7f;
}

}  // namespace

PhysicsWorld::Impl::Impl() {
  world.setGravity(ToBt(gravity));
  // Only active objects get their bounds refreshed each step; static ones are moved by hand.
  world.setForceUpdateAllAabbs(false);
  pairFilter = std::make_unique<PairFilter>();
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(pairFilter.get());
}

PhysicsWorld::Impl::~Impl() {
  for (auto& [transform, watch] : watched) transform->SetListener(nullptr);
  watched.clear();
  for (auto& p : colliders) {
    RemoveObject(*p);
    PhysicsAccess::Proxy(*p->collider) = nullptr;
  }
  for (auto& b : bodies) {
    if (b->inWorld) world.removeRigidBody(b->body.get());
    PhysicsAccess::Proxy(*b->rigidbody) = nullptr;
  }
  colliders.clear();
  bodies.clear();
  meshes.clear();
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(nullptr);
}

void PhysicsWorld::Impl::Step(float dt) {
  stepSeconds = dt;
  SyncAll();
  for (auto& b : bodies) {
    b->velocityBeforeStep = b->body->getLinearVelocity();
    b->positionBeforeStep = b->body->getWorldTransform().getOrigin();
  }
  // One fixed step is exactly one Bullet step: no sub-stepping, no interpolation.
  world.stepSimulation(dt, 0, dt);
  ++steps;
  StopFastBodiesAtSolids();
  WriteBack();
  CollectPairs();
  events.Deliver();
}

void PhysicsWorld::Impl::SyncIfStale() {
  long long frame = owner ? owner->time.frameCount() : 0;
  if (frame != syncedFrame || steps != syncedStep) {
    SyncAll();
    return;
  }
  // Within a frame, what moved since the last query is seen by the next one.
  if (!changed.empty()) SyncMoved();
}

void PhysicsWorld::Impl::SyncAll() {
  SyncMoved();
  for (size_t i = 0; i < everyStep.size(); ++i) SyncFields(*everyStep[i]);
  for (size_t i = 0; i < bodies.size(); ++i) SyncBody(*bodies[i]);
  syncedFrame = owner ? owner->time.frameCount() : 0;
  syncedStep = steps;
}

void PhysicsWorld::Impl::SyncMoved() {
  std::vector<ColliderProxy*> moved;
  while (!changed.empty()) {
    std::vector<Transform*> batch;
    batch.swap(changed);
    for (Transform* t : batch) {
      auto it = watched.find(t);
      if (it == watched.end()) continue;
      it->second.queued = false;
      // Syncing may re-place a collider, which changes what is watched: work on a copy.
      moved = it->second.proxies;
      for (ColliderProxy* p : moved) {
        if (p->Standalone()) SyncCollider(*p);
      }
      t->Position();  // read, so its next change is told again
    }
  }
}

void PhysicsWorld::Impl::FieldsChanged(ColliderProxy& p) {
  p.fieldsSet = true;
  if (p.watching) TransformChanged(*p.watching);
}

void PhysicsWorld::Impl::TransformChanged(Transform& t) {
  auto it = watched.find(&t);
  if (it == watched.end() || it->second.queued) return;
  it->second.queued = true;
  changed.push_back(&t);
}

// The every-step look at a collider whose transform did not tell of a move: its fields only,
// compared in place.
void PhysicsWorld::Impl::SyncFields(ColliderProxy& p) {
  const Collider& c = *p.collider;
  if ((c.isTrigger && !p.character) != p.trigger || !c.StillDescribes(p.shape)) RebuildShape(p);
}

void PhysicsWorld::Impl::SyncCollider(ColliderProxy& p) {
  Collider& c = *p.collider;
  const Transform& t = *p.transform;
  bool moved = t.Version() != p.version;
  // Level geometry marked static is looked at again only when something moved it or set a field.
  if (!moved && p.markedStatic && !p.fieldsSet) return;
  p.fieldsSet = false;
  bool trigger = c.isTrigger && !p.character;
  if (trigger != p.trigger) {
    RebuildShape(p);
    return;
  }
  if (moved && t.Parent() != p.parent) {
    // Re-parented: it may now move with a body or a controller, or no longer.
    Detach(p);
    Place(p);
    return;
  }
  if (!moved) {
    if (!c.StillDescribes(p.shape)) RebuildShape(p);
    return;
  }
  if (!c.StillDescribes(p.shape) || t.LossyScale() != p.scale) {
    RebuildShape(p);
    return;
  }
  // A static collider moved by hand (a door swinging): what rested on it or sleeps where it
  // goes must notice.
  bool wake = p.objectGroup == group::Static;
  if (wake) WakeAround(*p.object);
  p.object->setWorldTransform(ColliderWorldTransform(p));
  world.updateSingleAabb(p.object.get());
  if (wake) WakeAround(*p.object);
  p.version = t.Version();
}

void PhysicsWorld::Impl::SyncBody(BodyProxy& b) {
  Rigidbody& rb = *b.rigidbody;
  if (rb.isKinematic != b.kinematic) {
    RemoveFromWorld(b);
    ApplyBodySettings(b);
    AddToWorld(b);
  } else if (std::max(rb.mass, 1e-4f) != b.mass || rb.useGravity != b.gravity || rb.drag != b.drag ||
             rb.angularDrag != b.angularDrag) {
    ApplyBodySettings(b);
  }
  const Transform& bodyTransform = rb.GetTransform();
  bool bodyMoved = bodyTransform.Version() != b.version;
  btTransform bodyWorld;
  bool haveBodyWorld = false;
  auto bodyPose = [&]() -> const btTransform& {
    if (!haveBodyWorld) bodyWorld = BodyWorldTransform(b);
    haveBodyWorld = true;
    return bodyWorld;
  };
  bool rebuild = false;
  std::vector<ColliderProxy*> replace;  // became triggers or were re-parented
  for (ColliderProxy* part : b.parts) {
    Collider& c = *part->collider;
    if (c.isTrigger) {
      replace.push_back(part);
      continue;
    }
    const Transform& t = *part->transform;
    bool moved = t.Version() != part->version;
    if (!moved && part->markedStatic && !part->fieldsSet) continue;
    part->fieldsSet = false;
    if (moved && t.Parent() != part->parent) {
      replace.push_back(part);
      continue;
    }
    Vec3 scale = moved ? t.LossyScale() : part->scale;
    if (!c.StillDescribes(part->shape) || scale != part->scale) {
      part->shape = c.Shape();
      part->scale = scale;
      part->btShape = BuildShape(part->shape, scale, part->hull, MeshShape(part->shape));
      rebuild = true;
      continue;
    }
    if (!moved) continue;
    // The part may have moved relative to the body (an animated child).
    btTransform local = bodyPose().inverseTimes(ColliderWorldTransform(*part));
    if (!NearlyEqual(local, part->localToBody)) {
      part->localToBody = local;
      b.compound->updateChildTransform(part->childIndex, local, true);
    }
    part->version = t.Version();
  }
  for (ColliderProxy* p : replace) {
    Detach(*p);
    Place(*p);
  }
  if (rebuild) RebuildBody(b);
  if (!bodyMoved || bodyTransform.Version() == b.version) return;
  // Set from outside: a kinematic body follows, a dynamic one is teleported.
  b.body->setWorldTransform(bodyPose());
  if (!b.kinematic) {
    b.body->setInterpolationWorldTransform(bodyPose());
    b.body->activate(true);
  }
  b.version = bodyTransform.Version();
}

void PhysicsWorld::Impl::WriteBack() {
  for (auto& owned : bodies) {
    BodyProxy& b = *owned;
    if (b.kinematic || !b.inWorld || !b.body->isActive()) continue;
    const btTransform& pose = b.body->getWorldTransform();
    Transform& t = b.rigidbody->GetTransform();
    t.SetPosition(FromBt(pose.getOrigin()));
    t.SetRotation(FromBt(pose.getRotation()));
    t.Position();
    b.version = t.Version();
  }
}

void PhysicsWorld::Impl::CollectPairs() {
  events.BeginStep();
  int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    int count = m->getNumContacts();
    if (count == 0) continue;
    int deepest = 0;
    for (int k = 1; k < count; ++k) {
      if (m->getContactPoint(k).getDistance() < m->getContactPoint(deepest).getDistance()) deepest = k;
    }
    const btManifoldPoint& cp = m->getContactPoint(deepest);
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
    if (cp.getDistance() > (trigger ? 0.0f : kContactSlop)) continue;
    ColliderProxy* a = ProxyOf(o0, cp.m_index0);
    ColliderProxy* b = ProxyOf(o1, cp.m_index1);
    if (!a || !b) continue;
    if (trigger) {
      events.ObserveTrigger(a->id, a->collider, b->id, b->collider);
      continue;
    }
    auto velocity = [](const btCollisionObject* o) {
      auto* host = static_cast<const PhysicsHost*>(o->getUserPointer());
      if (host && host->kind == PhysicsHost::Kind::Body) {
        return FromBt(static_cast<const BodyProxy*>(host)->velocityBeforeStep);
      }
      return Vec3(0);
    };
    events.ObserveContact(a->id, a->collider, b->id, b->collider, FromBt(cp.getPositionWorldOnB()),
                          FromBt(cp.m_normalWorldOnB), velocity(o0), velocity(o1));
  }
  ObserveSweptTriggers();
  events.EndStep();
}

namespace {

// Whether the body moved further in the step than its own thickness (the continuous-collision
// threshold set with its shape), and from where to where.
bool MovedFast(const BodyProxy& b, btVector3& from, btVector3& to) {
  if (b.kinematic || !b.inWorld || b.parts.empty()) return false;
  btScalar threshold = b.body->getCcdMotionThreshold();
  from = b.positionBeforeStep;
  to = b.body->getWorldTransform().getOrigin();
  return threshold > 0 && (to - from).length2() > threshold * threshold;
}

// The first solid thing a moving sphere meets head on, as the body's parts would.
struct SolidSweep : btCollisionWorld::ClosestConvexResultCallback {
  SolidSweep(const BodyProxy& body, const btVector3& from, const btVector3& to)
      : ClosestConvexResultCallback(from, to), body(body) {
    m_collisionFilterGroup = group::Dynamic;
    m_collisionFilterMask = group::MaskFor(group::Dynamic);
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!ClosestConvexResultCallback::needsCollision(proxy)) return false;
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!object->hasContactResponse()) return false;
    auto* host = static_cast<const PhysicsHost*>(object->getUserPointer());
    return host && host->ownerKey != body.ownerKey;
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal
                                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Something it only grazes, or moves away from, does not stop it.
    if (normal.dot(m_convexToWorld - m_convexFromWorld) >= 0) return m_closestHitFraction;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  const BodyProxy& body;
};

// Every trigger a moving sphere passes through, as a dynamic body's parts would meet them.
struct TriggerSweep : btCollisionWorld::ConvexResultCallback {
  TriggerSweep(const PhysicsWorld::Impl& impl, const BodyProxy& body) : impl(impl), body(body) {
    m_collisionFilterGroup = group::Dynamic;
    m_collisionFilterMask = group::MaskFor(group::Dynamic);
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!ConvexResultCallback::needsCollision(proxy)) return false;
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object->hasContactResponse()) return false;
    auto* host = static_cast<const PhysicsHost*>(object->getUserPointer());
    return host && host->kind == PhysicsHost::Kind::Collider && host->ownerKey != body.ownerKey;
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
    ColliderProxy* p = impl.ProxyOf(r.m_hitCollisionObject, -1);
    if (p && std::find(found.begin(), found.end(), p) == found.end()) found.push_back(p);
    return m_closestHitFraction;  // 1: every trigger along the way, not only the first
  }
  const PhysicsWorld::Impl& impl;
  const BodyProxy& body;
  std::vector<ColliderProxy*> found;
};

}  // namespace

// Bullet's own continuous collision sweeps only bodies of one convex shape; ours are compounds.
// A body that moved further in the step than its own thickness is swept here instead, with a
// sphere a little thinner than it, and put back where it first met something solid head on. It
// keeps its velocity: the next step's contact stops it (and is its collision), as with Bullet.
void PhysicsWorld::Impl::StopFastBodiesAtSolids() {
  for (auto& owned : bodies) {
    BodyProxy& b = *owned;
    btVector3 from, to;
    if (!MovedFast(b, from, to)) continue;
    btSphereShape sphere(b.body->getCcdSweptSphereRadius());
    SolidSweep sweep(b, from, to);
    world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                          btTransform(btQuaternion::getIdentity(), to), sweep);
    if (!sweep.hasHit() || sweep.m_closestHitFraction >= 1) continue;
    btTransform pose = b.body->getWorldTransform();
    pose.setOrigin(from.lerp(to, sweep.m_closestHitFraction));
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    world.updateSingleAabb(b.body.get());
  }
}

// A fast body (see above) can also cross a trigger within one step and be clear of it again at
// the step's end, where overlaps are read. Its path is swept with a sphere as thick as its
// thinnest part: every trigger on it counts as touched in this step, so it is entered, and left
// in the next.
void PhysicsWorld::Impl::ObserveSweptTriggers() {
  for (auto& owned : bodies) {
    BodyProxy& b = *owned;
    btVector3 from, to;
    if (!MovedFast(b, from, to)) continue;
    btSphereShape sphere(b.body->getCcdMotionThreshold());
    TriggerSweep sweep(*this, b);
    world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                          btTransform(btQuaternion::getIdentity(), to), sweep);
    ColliderProxy& self = *b.parts.front();
    for (ColliderProxy* trigger : sweep.found) {
      events.ObserveTrigger(self.id, self.collider, trigger->id, trigger->collider);
    }
  }
}

// --- The system ------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Of(const World& world) { return world.GetSystem<PhysicsWorld>(); }

PhysicsWorld* PhysicsWorld::Current() {
  World* w = World::Current();
  return w ? Of(*w) : nullptr;
}

Vec3 PhysicsWorld::Gravity() const { return impl->gravity; }

void PhysicsWorld::SetGravity(const Vec3& g) {
  impl->gravity = g;
  impl->world.setGravity(ToBt(g));
  for (auto& b : impl->bodies) impl->ApplyBodySettings(*b);
}

void PhysicsWorld::OnSceneUnloading(World& world) {
  impl->owner = &world;
  impl->events.SetSuppressed(true);
  impl->events.Clear();
}

void PhysicsWorld::OnSceneLoaded(World& world, const SceneInfo&) {
  impl->owner = &world;
  impl->events.SetSuppressed(false);
}

void PhysicsWorld::FixedStep(World& world) {
  impl->owner = &world;
  impl->Step(world.time.fixedDeltaTime);
}

void PhysicsWorld::Add(Collider& c) {
  impl->owner = &c.GetWorld();
  impl->AddCollider(c);
}
void PhysicsWorld::Remove(Collider& c) { impl->RemoveCollider(c); }
void PhysicsWorld::Add(Rigidbody& rb) {
  impl->owner = &rb.GetWorld();
  impl->AddBody(rb);
}
void PhysicsWorld::Remove(Rigidbody& rb) { impl->RemoveBody(rb); }

size_t PhysicsWorld::ColliderCount() const { return impl->colliders.size(); }
size_t PhysicsWorld::BodyCount() const { return impl->bodies.size(); }
ContactEvents& PhysicsWorld::Events() { return impl->events; }

}  // namespace engine
