#include "engine/physics/CharacterMover.h"

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

namespace {

const Vec3 kUp(0, 1, 0);
// Gap kept between the capsule and whatever it stopped at, so the next sweep starts free.
constexpr float kContactOffset = 0.005f;
// Penetration deeper than this is pushed out before moving.
constexpr float kPenetrationTolerance = 0.001f;
constexpr int kSlideIterations = 4;

Vec3 Horizontal(const Vec3& v) { return Vec3(v.x, 0, v.z); }

}  // namespace

CharacterMover::CharacterMover(PhysicsWorld::Impl& impl, CharacterController& controller)
    : impl(impl), controller(controller), proxy(*PhysicsAccess::Proxy(controller)) {}

bool CharacterMover::Blocks(const ColliderProxy& p) const {
  return &p != &proxy && !p.trigger && p.ownerKey != proxy.ownerKey;
}

bool CharacterMover::Blocks(const btCollisionObject* object) const {
  auto* host = static_cast<const PhysicsHost*>(object->getUserPointer());
  if (!host || host->ownerKey == proxy.ownerKey) return false;
  if (host->kind == PhysicsHost::Kind::Body) return !static_cast<const BodyProxy*>(host)->parts.empty();
  return Blocks(*static_cast<const ColliderProxy*>(host));
}

CharacterMover::Hit CharacterMover::Sweep(const Vec3& from, const Vec3& delta) const {
  Hit out;
  float length = glm::length(delta);
  if (length < 1e-6f) return out;
  struct Closest : btCollisionWorld::ConvexResultCallback {
    const CharacterMover& mover;
    btVector3 direction;
    Hit& best;
    Closest(const CharacterMover& m, const btVector3& d, Hit& h) : mover(m), direction(d), best(h) {}
    bool needsCollision(btBroadphaseProxy* bp) const override {
      return mover.Blocks(static_cast<btCollisionObject*>(bp->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
      int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      ColliderProxy* p = mover.impl.ProxyOf(r.m_hitCollisionObject, child);
      // Surfaces the capsule moves away from or along do not stop it.
      if (!p || !mover.Blocks(*p) || r.m_hitNormalLocal.dot(direction) > -1e-3f) return m_closestHitFraction;
      if (r.m_hitFraction < m_closestHitFraction) {
        m_closestHitFraction = r.m_hitFraction;
        best = {true, float(r.m_hitFraction), FromBt(r.m_hitPointLocal), FromBt(r.m_hitNormalLocal), p};
      }
      return m_closestHitFraction;
    }
  };
  Closest callback(*this, ToBt(delta / length), out);
  btTransform a(btQuaternion::getIdentity(), ToBt(from));
  btTransform b(btQuaternion::getIdentity(), ToBt(from + delta));
  impl.world.convexSweepTest(static_cast<const btConvexShape*>(proxy.btShape.get()), a, b, callback, 0);
  if (out.hit) out.normal = Normalized(out.normal);
  return out;
}

Vec3 CharacterMover::Advance(const Vec3& from, const Vec3& delta, const Hit& hit) {
  if (!hit.hit) return from + delta;
  return from + delta * hit.fraction + hit.normal * kContactOffset;
}

void CharacterMover::PlaceObject(const Vec3& center) {
  proxy.object->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
}

void CharacterMover::Recover(Vec3& center) {
  struct Deepest : btCollisionWorld::ContactResultCallback {
    const CharacterMover& mover;
    float depth = 0;
    Vec3 push{0};
    explicit Deepest(const CharacterMover& m) : mover(m) {}
    bool needsCollision(btBroadphaseProxy* bp) const override {
      return mover.Blocks(static_cast<btCollisionObject*>(bp->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
      bool meFirst = w0->getCollisionObject() == mover.proxy.object.get();
      const btCollisionObject* other = meFirst ? w1->getCollisionObject() : w0->getCollisionObject();
      ColliderProxy* p = mover.impl.ProxyOf(other, meFirst ? index1 : index0);
      float d = -float(cp.getDistance());
      if (p && mover.Blocks(*p) && d > depth) {
        depth = d;
        push = FromBt(meFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB);
      }
      return 0;
    }
  };
  for (int i = 0; i < 4; ++i) {
    PlaceObject(center);
    Deepest deepest(*this);
    impl.world.contactTest(proxy.object.get(), deepest);
    if (deepest.depth <= kPenetrationTolerance) break;
    center += Normalized(deepest.push) * (deepest.depth + kContactOffset);
  }
}

bool CharacterMover::Walkable(const Vec3& n) const {
  return n.y >= std::cos(controller.slopeLimit * kDeg2Rad) - 1e-4f;
}

Vec3 CharacterMover::SurfaceNormal(const Hit& hit, const Vec3& center) const {
  if (hit.normal.y <= 0.05f) return hit.normal;
  // On an edge the sweep's normal leans; the face just beyond the contact tells what it is.
  Vec3 away = Normalized(Horizontal(hit.point - center));
  Vec3 from = hit.point + away * 0.02f + kUp * 0.1f;
  Vec3 to = from - kUp * 0.3f;
  struct Closest : btCollisionWorld::ClosestRayResultCallback {
    const CharacterMover& mover;
    Closest(const CharacterMover& m, const btVector3& a, const btVector3& b) : ClosestRayResultCallback(a, b), mover(m) {}
    bool needsCollision(btBroadphaseProxy* bp) const override {
      return mover.Blocks(static_cast<btCollisionObject*>(bp->m_clientObject));
    }
  };
  Closest ray(*this, ToBt(from), ToBt(to));
  impl.world.rayTest(ToBt(from), ToBt(to), ray);
  if (!ray.hasHit()) return hit.normal;
  Vec3 n = Normalized(FromBt(ray.m_hitNormalWorld));
  return n.y > 0 ? n : hit.normal;
}

bool CharacterMover::OnWalkableFace(const Hit& hit, const Vec3& center) const {
  if (hit.normal.y <= 0.05f || !Walkable(hit.normal)) return false;
  // A ramp's face has the normal the sweep met; the top of a step beyond its edge does not.
  Vec3 face = SurfaceNormal(hit, center);
  return Walkable(face) && glm::dot(face, hit.normal) > 0.995f;
}

void CharacterMover::Record(Attempt& a, const Hit& hit, float travelled) {
  if (!hit.hit) return;
  for (const Touch& t : a.touches) {
    if (t.proxy == hit.proxy) return;
  }
  a.touches.push_back({hit.proxy, hit.point, hit.normal, travelled});
}

Vec3 CharacterMover::Slide(Vec3 center, const Vec3& motion, Attempt& a, float& travelled) {
  Vec3 remaining = motion;
  for (int i = 0; i < kSlideIterations; ++i) {
    float length = glm::length(remaining);
    if (length < 1e-6f) break;
    Hit hit = Sweep(center, remaining);
    Vec3 next = Advance(center, remaining, hit);
    travelled += glm::length(next - center);
    center = next;
    if (!hit.hit) break;
    Record(a, hit, travelled);
    remaining *= (1.0f - hit.fraction);
    if (OnWalkableFace(hit, center)) {
      // Walkable ground ahead (a ramp): follow its plane up.
      remaining -= hit.normal * glm::dot(remaining, hit.normal);
    } else {
      a.flags |= hit.normal.y < -0.5f ? CollisionAbove : CollisionSides;
      Vec3 wall = Normalized(Horizontal(hit.normal));
      if (glm::length(wall) < 0.5f) break;
      remaining -= wall * glm::dot(remaining, wall);
    }
    // Never turn back against the wanted direction (corners would make it jitter).
    if (glm::dot(Horizontal(remaining), Horizontal(motion)) <= 0) break;
  }
  return center;
}

CharacterMover::Attempt CharacterMover::Try(const Vec3& start, const Vec3& motion, float stepUp, bool wasGrounded) {
  Attempt a;
  Vec3 center = start;
  float travelled = 0;
  float rise = std::max(motion.y, 0.0f);
  // Up: the step (only when walking on the ground) plus any upward motion.
  float up = stepUp + rise;
  float stepped = 0;
  if (up > 1e-6f) {
    Hit hit = Sweep(center, kUp * up);
    Vec3 next = Advance(center, kUp * up, hit);
    float climbed = std::max(0.0f, next.y - center.y);
    travelled += climbed;
    center = next;
    if (hit.hit && rise > 0) a.flags |= CollisionAbove;
    Record(a, hit, travelled);
    stepped = stepUp > 0 ? std::min(climbed, stepUp) : 0;
  }
  a.steppedUp = stepped > 0;
  // Sideways.
  center = Slide(center, Horizontal(motion), a, travelled);
  // Down: undo the step and fall as asked; ground within the skin counts as touched, and
  // while walking the ground is followed down by up to a step.
  float down = stepped + std::max(-motion.y, 0.0f);
  float probe = down;
  if (motion.y <= 0) probe += controller.skinWidth + (wasGrounded ? controller.stepOffset : 0.0f);
  if (probe > 1e-6f) {
    Hit hit = Sweep(center, -kUp * probe);
    if (hit.hit) {
      Vec3 next = Advance(center, -kUp * probe, hit);
      travelled += std::abs(next.y - center.y);
      center = next;
      a.flags |= CollisionBelow;
      Record(a, hit, travelled);
      // Ground it may stand on after stepping up: a walkable face, no higher than a step.
      CharacterController::Capsule capsule = controller.WorldCapsule();
      float bottom = start.y - capsule.halfSegment - capsule.radius;
      a.landedSteep = !Walkable(SurfaceNormal(hit, center)) || hit.point.y > bottom + controller.stepOffset + 0.01f;
    } else {
      center -= kUp * down;
      travelled += down;
    }
  }
  a.center = center;
  return a;
}

int CharacterMover::Move(const Vec3& motion) {
  // It sweeps through the world as the queries do: what moved since the last step is where it
  // is now. Height, radius or placement of its own may have changed too.
  impl.SyncIfStale();
  impl.SyncCollider(proxy);
  if (!proxy.object) return CollisionNone;
  Vec3 start = controller.WorldCapsule().center;
  if (controller.minMoveDistance > 0 && glm::length(motion) < controller.minMoveDistance) {
    controller.velocity = Vec3(0);
    return controller.collisionFlags;
  }
  Vec3 from = start;
  Recover(from);
  bool wasGrounded = controller.IsGrounded();
  bool walking = glm::length(Horizontal(motion)) > 1e-6f;
  float stepUp = wasGrounded && walking && motion.y <= 0 ? std::max(controller.stepOffset, 0.0f) : 0.0f;
  Attempt result = Try(from, motion, stepUp, wasGrounded);
  if (result.steppedUp && result.landedSteep && result.center.y > from.y + 1e-3f) {
    // It climbed onto ground too steep to walk: take the step back and walk against it.
    result = Try(from, motion, 0.0f, wasGrounded);
  }
  Finish(start, motion, result);
  return result.flags;
}

void CharacterMover::Finish(const Vec3& start, const Vec3& motion, Attempt& result) {
  Transform& t = controller.GetTransform();
  Vec3 displacement = result.center - start;
  t.SetPosition(t.Position() + displacement);
  PlaceObject(controller.WorldCapsule().center);
  impl.world.updateSingleAabb(proxy.object.get());
  proxy.version = t.Version();

  float dt = controller.GetWorld().time.deltaTime();
  Vec3 velocity = dt > 0 ? displacement / dt : Vec3(0);

  // Collision enter for what it did not touch the Move before; the hit hook for everything.
  std::vector<unsigned> touchedNow;
  std::vector<ControllerColliderHit> hits;
  std::vector<Ref<Collider>> hitColliders;
  for (const Touch& touch : result.touches) {
    touchedNow.push_back(touch.proxy->id);
    if (std::find(controller.touched.begin(), controller.touched.end(), touch.proxy->id) == controller.touched.end()) {
      impl.events.ControllerContact(proxy.id, &controller, touch.proxy->id, touch.proxy->collider, touch.point,
                                    touch.normal, velocity);
    }
    ControllerColliderHit hit;
    hit.controller = &controller;
    hit.collider = touch.proxy->collider;
    hit.gameObject = &touch.proxy->collider->GetGameObject();
    hit.point = touch.point;
    hit.normal = touch.normal;
    hit.moveDirection = Normalized(motion);
    hit.moveLength = touch.travelled;
    hits.push_back(hit);
    hitColliders.emplace_back(touch.proxy->collider);
  }
  controller.touched = std::move(touchedNow);
  // The hooks run while the controller still reports its previous Move (as Move has not
  // returned yet): a push uses the speed it walked into the thing with, not the stop.
  DeliverHits(hits, hitColliders);
  controller.velocity = velocity;
  controller.collisionFlags = result.flags;
}

void CharacterMover::DeliverHits(const std::vector<ControllerColliderHit>& hits,
                                 const std::vector<Ref<Collider>>& hitColliders) {
  if (hits.empty()) return;
  Ref<CharacterController> self(&controller);
  for (size_t i = 0; i < hits.size(); ++i) {
    if (!self) return;
    ForEachBehaviour(controller.GetGameObject(), [&](Behaviour& b) {
      if (self && hitColliders[i]) b.OnControllerColliderHit(hits[i]);
    });
  }
}

}  // namespace engine
