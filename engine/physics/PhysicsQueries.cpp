// Rays, sphere casts and overlaps on Bullet's broadphase, with the engine's rules on top:
// colliders the query starts inside are skipped, layers and triggers are filtered, hits are
// sorted nearest first.
#include "engine/physics/PhysicsInternal.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>

namespace engine {

namespace {

// Climbs from the object through its parents, so the root counts as inside its own hierarchy, and
// the cost grows with depth rather than with the size of the subtree.
bool InHierarchy(const GameObject& go, const GameObject& root) {
  for (const Transform* t = &go.transform; t; t = t->Parent()) {
    if (&t->GetGameObject() == &root) return true;
  }
  return false;
}

// The fraction is relative to the segment that was cast, not to the whole query: RayAll casts in
// pieces, so fractions from different pieces must not be compared.
struct RawHit {
  ColliderProxy* proxy;
  float fraction;
  btVector3 normal;
  btVector3 point;  // sweeps only
  bool operator<(const RawHit& o) const { return fraction < o.fraction; }
};

// Keeps the nearest hit of each collider, nearest first.
void SortAndDedupe(std::vector<RawHit>& hits) {
  // Sorting first makes the first entry of a proxy its nearest one. Hits A 0.5, B 0.3, A 0.2
  // become A 0.2, B 0.3. Since out never passes i, the compaction can work in place.
  std::sort(hits.begin(), hits.end());
  size_t out = 0;
  for (size_t i = 0; i < hits.size(); ++i) {
    bool seen = false;
    for (size_t k = 0; k < out && !seen; ++k) seen = hits[k].proxy == hits[i].proxy;
    if (!seen) hits[out++] = hits[i];
  }
  hits.resize(out);
}

// Reports which colliders a query may see, to Bullet's broadphase and per hit.
template <class Base>
struct Filtered : Base {
  // Both arguments are kept by reference, so the filter must outlive the collector.
  Filtered(const PhysicsWorld::Impl& impl, const PhysicsWorld::QueryFilter& filter) : impl(impl), filter(filter) {}
  // This override replaces Bullet's own group and mask test, so the broadphase groups do not limit
  // queries.
  bool needsCollision(btBroadphaseProxy* bp) const override {
    auto* host = static_cast<const PhysicsHost*>(static_cast<btCollisionObject*>(bp->m_clientObject)->getUserPointer());
    if (!host) return false;
    // A body is let through whole, because layers belong to its separate parts and the part is
    // only known once a hit names a child. The collectors therefore call Accepts again per hit. A
    // body without parts holds just its placeholder and is left out.
    if (host->kind == PhysicsHost::Kind::Body) return !static_cast<const BodyProxy*>(host)->parts.empty();
    return impl.Accepts(*static_cast<const ColliderProxy*>(host), filter);
  }
  const PhysicsWorld::Impl& impl;
  const PhysicsWorld::QueryFilter& filter;
};

struct RayCollector : Filtered<btCollisionWorld::RayResultCallback> {
  RayCollector(const PhysicsWorld::Impl& impl, const PhysicsWorld::QueryFilter& filter, const Vec3& origin,
               bool firstOnly)
      : Filtered(impl, filter), origin(origin), firstOnly(firstOnly) {}
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a compound shape Bullet reports the child index in the triangle index. For a mesh
    // collider with its own object it is a real triangle number, which ProxyOf ignores.
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderProxy* p = impl.ProxyOf(r.m_collisionObject, child);
    if (!p || !impl.Accepts(*p, filter)) return m_closestHitFraction;
    if (firstOnly) {
      // Only the nearest counts: drop what the ray starts in, then let Bullet cut the rest short.
      if (ShapeContainsPoint(*p, impl.PartWorldTransform(*p), origin)) return m_closestHitFraction;
      m_closestHitFraction = r.m_hitFraction;
    }
    // A local normal needs just the object's rotation, not its position.
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    hits.push_back({p, float(r.m_hitFraction), n, btVector3(0, 0, 0)});
    return m_closestHitFraction;
  }
  Vec3 origin;
  bool firstOnly;
  std::vector<RawHit> hits;
};

// Walks the broadphase along the ray. Boxes, most of a level, get an exact slab test; other
// shapes Bullet's own ray test.
struct BroadphaseRay : btBroadphaseRayCallback {
  // Fills in what the tree walk reads: the inverse direction, its signs and the segment's length.
  // The two ends must differ, or the direction cannot be normalised; RayAll ensures it by casting
  // only while begin < length. From (0,0,0) to (3,0,4) the direction is (0.6, 0, 0.8) and the
  // length 5; the zero axis gets a huge inverse instead of a division by zero.
  BroadphaseRay(const btVector3& from, const btVector3& to, RayCollector& collect)
      : from(from), to(to), fromT(btQuaternion::getIdentity(), from), toT(btQuaternion::getIdentity(), to),
        collect(collect) {
    btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = dir.dot(to - from);
  }
  bool process(const btBroadphaseProxy* proxy) override {
    // At fraction 0 the nearest possible hit is already known.
    if (collect.m_closestHitFraction == 0) return false;
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!collect.needsCollision(object->getBroadphaseHandle())) return true;
    const btCollisionShape* shape = object->getCollisionShape();
    const btTransform& t = object->getWorldTransform();
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
      // Goes in as the farthest fraction still of interest and comes out as the fraction where the
      // ray enters the box, so a box beyond the nearest hit fails the test.
      btScalar lambda = collect.m_closestHitFraction;
      btVector3 inward;
      // Both ends are moved into the box's space, where it is axis-aligned; fractions stay the
      // same there. When the segment starts within the box no face is entered and the normal stays
      // zero, which the length check rejects. The normal points into the box, hence the minus sign
      // below.
      if (btRayAabb(t.invXform(from), t.invXform(to), -half, half, lambda, inward) && inward.length2() > 0) {
        btCollisionWorld::LocalRayResult r(object, nullptr, t.getBasis() * -inward, lambda);
        collect.addSingleResult(r, true);
      }
      return true;
    }
    btCollisionWorld::rayTestSingle(fromT, toT, object, shape, t, collect);
    return true;
  }
  btVector3 from, to;
  btTransform fromT, toT;
  RayCollector& collect;
};

struct OverlapCollector : Filtered<btCollisionWorld::ContactResultCallback> {
  OverlapCollector(const PhysicsWorld::Impl& impl, const PhysicsWorld::QueryFilter& filter, const btCollisionObject* me)
      : Filtered(impl, filter), me(me) {}
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // The probe may arrive as either of the two objects, so the other one and its child index are
    // picked by comparison.
    bool meFirst = w0->getCollisionObject() == me;
    const btCollisionObject* other = meFirst ? w1->getCollisionObject() : w0->getCollisionObject();
    ColliderProxy* p = impl.ProxyOf(other, meFirst ? index1 : index0);
    // Bullet also reports points that are close but still apart, with a positive distance; zero or
    // less means touching or overlapping. One collider can yield several points, so it is added
    // once.
    if (p && cp.getDistance() <= 0 && impl.Accepts(*p, filter) &&
        std::find(found.begin(), found.end(), p) == found.end()) {
      found.push_back(p);
    }
    return 0;
  }
  const btCollisionObject* me;
  std::vector<ColliderProxy*> found;
};

// The nearest hit of a sweep that does not start inside what it hits. Each nearer hit cuts
// the sweep short, so Bullet stops testing what lies beyond; whether the sphere starts inside
// a collider is asked of that collider alone, once.
struct SweepCollector : Filtered<btCollisionWorld::ConvexResultCallback> {
  SweepCollector(const PhysicsWorld::Impl& impl, const PhysicsWorld::QueryFilter& filter, btCollisionWorld& world,
                 btCollisionObject& start)
      : Filtered(impl, filter), world(world), start(start) {}
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderProxy* p = impl.ProxyOf(r.m_hitCollisionObject, child);
    // The cheap tests come first, since StartsInside may run a full contact test. A hit at the
    // same fraction as the best so far is still accepted and replaces it.
    if (!p || !impl.Accepts(*p, filter) || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    // The fraction stays as it was, so the sweep goes on to what lies past the collider it began
    // in.
    if (StartsInside(*p, r.m_hitCollisionObject)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    best = {p, float(r.m_hitFraction), n, r.m_hitPointLocal};
    found = true;
    m_closestHitFraction = r.m_hitFraction;
    return m_closestHitFraction;
  }
  // The start sphere does not move during a sweep, so an answer holds for all later hits on the
  // same collider, such as further triangles of a mesh. The test runs against the whole object,
  // but for a body only the answer for this part is kept.
  bool StartsInside(ColliderProxy& p, const btCollisionObject* object) {
    for (const auto& [proxy, inside] : asked) {
      if (proxy == &p) return inside;
    }
    OverlapCollector overlap(impl, filter, &start);
    world.contactPairTest(&start, const_cast<btCollisionObject*>(object), overlap);
    bool inside = std::find(overlap.found.begin(), overlap.found.end(), &p) != overlap.found.end();
    asked.emplace_back(&p, inside);
    return inside;
  }
  btCollisionWorld& world;
  btCollisionObject& start;  // the sphere where the sweep begins
  std::vector<std::pair<const ColliderProxy*, bool>> asked;
  RawHit best{};
  bool found = false;
};

// Needs a proxy whose collider is set. The rigidbody is that of the body the collider moves with,
// which can sit on another object than the collider, and is null when there is none.
RaycastHit MakeHit(const ColliderProxy& p, const Vec3& point, const Vec3& normal, float distance) {
  RaycastHit hit;
  hit.point = point;
  hit.normal = Normalized(normal);
  hit.distance = distance;
  hit.collider = p.collider;
  hit.gameObject = &p.collider->GetGameObject();
  hit.rigidbody = p.body ? p.body->rigidbody : nullptr;
  return hit;
}

}  // namespace

// Relies on the parts list being in the same order as the compound's children, so both must change
// together. With three parts, index 1 gives parts[1], while -1 or 7 falls back to parts[0]. Null
// means the object has no host or its body has no solid part.
ColliderProxy* PhysicsWorld::Impl::ProxyOf(const btCollisionObject* object, int childIndex) const {
  auto* host = static_cast<PhysicsHost*>(object->getUserPointer());
  if (!host) return nullptr;
  // The kind decides which cast is valid, as both proxy types are stored behind the same user
  // pointer.
  if (host->kind == PhysicsHost::Kind::Collider) return static_cast<ColliderProxy*>(host);
  auto* body = static_cast<BodyProxy*>(host);
  if (body->parts.empty()) return nullptr;
  if (childIndex >= 0 && childIndex < int(body->parts.size())) return body->parts[childIndex];
  return body->parts.front();
}

// The object is asked first because a trigger moving with a body has both an object and a body. A
// solid part is placed through its body: with the body at (10,0,0) turned 90 degrees about Y, a
// part offset by (1,0,0) lands at (10,0,-1).
btTransform PhysicsWorld::Impl::PartWorldTransform(const ColliderProxy& p) const {
  if (p.object) return p.object->getWorldTransform();
  if (p.body) return p.body->body->getWorldTransform() * p.localToBody;
  return ColliderWorldTransform(p);
}

// The layer is read from the game object at each call, so a layer change counts at once. The walk
// up the hierarchy comes last, as it costs the most.
bool PhysicsWorld::Impl::Accepts(const ColliderProxy& p, const PhysicsWorld::QueryFilter& filter) const {
  const GameObject& go = p.collider->GetGameObject();
  if (!(filter.layerMask & LayerBit(go.GetLayer()))) return false;
  if (p.trigger && filter.triggers == QueryTriggers::Ignore) return false;
  if (filter.ignoreRoot && InHierarchy(go, *filter.ignoreRoot)) return false;
  return true;
}

float PhysicsWorld::Impl::ClampedLength(const Vec3& origin, float maxDistance) const {
  // Written as a negation so that NaN also gives 0, which callers treat as no query.
  if (!(maxDistance > 0)) return 0;
  // An endless ray only needs to leave everything there is; a shorter one keeps its precision.
  btVector3 lo, hi;
  broadphase.getBroadphaseAabb(lo, hi);
  float farthest = 0;
  for (int corner = 0; corner < 8; ++corner) {
    // The three low bits of the counter choose the low or high side on x, y and z, which covers
    // all eight corners.
    Vec3 c((corner & 1) ? hi.x() : lo.x(), (corner & 2) ? hi.y() : lo.y(), (corner & 4) ? hi.z() : lo.z());
    farthest = std::max(farthest, glm::length(c - origin));
  }
  // With world bounds from (-10,0,-10) to (10,5,10) and the origin at zero, the farthest corner is
  // 15 away, so an infinite ray becomes 16 long. The extra unit keeps the end clear of the bounds.
  return std::min(maxDistance, farthest + 1.0f);
}

void PhysicsWorld::Impl::RayAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                const PhysicsWorld::QueryFilter& filter, bool firstOnly,
                                std::vector<RaycastHit>& out) {
  out.clear();
  // Must come before ClampedLength, which reads the broadphase bounds: with stale bounds an
  // endless ray could stop short of a collider that has moved.
  SyncIfStale();
  Vec3 dir = Normalized(direction);
  float length = ClampedLength(origin, maxDistance);
  // A normalised direction has length 1, so a length under one half means there was no usable
  // direction.
  if (glm::length(dir) < 0.5f || length <= 0) return;
  // Bullet walks its trees along the whole ray whatever it hits first, so a ray that wants only
  // the first hit goes out in lengthening pieces: sight lines mostly end within the first.
  float begin = 0;
  // For a length of 100 a first-hit ray covers 0 to 8, 8 to 40, then 40 to 100. A ray that wants
  // every hit goes out in one piece, so its list is sorted over the full length.
  float piece = firstOnly ? 8.0f : length;
  while (begin < length) {
    float end = std::min(length, begin + piece);
    btVector3 from = ToBt(origin + dir * begin), to = ToBt(origin + dir * end);
    // Each piece needs a new collector, because the closest fraction starts again at 1. It is
    // given the ray's true origin, not the piece's start, so a collider around the origin is
    // skipped in later pieces too.
    RayCollector collect(*this, filter, origin, firstOnly);
    // Mesh triangles are hit from their front side only. ShapeContainsPoint is never true for a
    // mesh, so this is what lets a ray that starts inside one pass out.
    collect.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    BroadphaseRay walk(from, to, collect);
    broadphase.rayTest(from, to, walk);
    SortAndDedupe(collect.hits);
    for (const RawHit& h : collect.hits) {
      // Checked after the duplicates are gone, so it runs once per collider. First-hit rays have
      // already done it in the collector.
      if (!firstOnly && ShapeContainsPoint(*h.proxy, PartWorldTransform(*h.proxy), origin)) continue;
      // Turns a fraction of the piece into a distance from the origin: 0.25 in the piece from 8 to
      // 40 gives 8 + 0.25 * 32 = 16.
      float distance = begin + h.fraction * (end - begin);
      out.push_back(MakeHit(*h.proxy, origin + dir * distance, FromBt(h.normal), distance));
      // Pieces go outwards, so nothing in a later one can be nearer.
      if (firstOnly) return;
    }
    begin = end;
    piece *= 4;
  }
}

// Casts the whole length at once, and leaves the output untouched when it returns false.
bool PhysicsWorld::Impl::SphereSweep(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                                     const PhysicsWorld::QueryFilter& filter, RaycastHit& out) {
  SyncIfStale();
  Vec3 dir = Normalized(direction);
  float length = ClampedLength(origin, maxDistance);
  if (glm::length(dir) < 0.5f || length <= 0 || !(radius > 0)) return false;
  btSphereShape sphere(radius);
  btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
  // This object is never added to the world, so the sweep cannot hit it; it serves only as the
  // probe for StartsInside. It points at the local sphere, which must live as long as it does.
  btCollisionObject start;
  start.setCollisionShape(&sphere);
  start.setWorldTransform(from);
  SweepCollector collect(*this, filter, world, start);
  world.convexSweepTest(&sphere, from, to, collect, 0);
  if (!collect.found) return false;
  // The fraction covers the path of the sphere's centre, so the distance is how far the centre
  // moved, not how far away the touched point is.
  out = MakeHit(*collect.best.proxy, FromBt(collect.best.point), FromBt(collect.best.normal), collect.best.fraction * length);
  return true;
}

// The colliders come out in the order Bullet reports them, not by distance.
void PhysicsWorld::Impl::Overlap(const btCollisionShape& shape, const btTransform& where,
                                 const PhysicsWorld::QueryFilter& filter, std::vector<Collider*>& out) {
  out.clear();
  SyncIfStale();
  btCollisionObject probe;
  // The cast is needed because Bullet takes a non-const shape.
  probe.setCollisionShape(const_cast<btCollisionShape*>(&shape));
  probe.setWorldTransform(where);
  OverlapCollector collect(*this, filter, &probe);
  world.contactTest(&probe, collect);
  for (ColliderProxy* p : collect.found) out.push_back(p->collider);
}

// --- PhysicsWorld and Physics ----------------------------------------------------------------

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, const QueryFilter& filter,
                           RaycastHit& hit) {
  // The caller's hit is written only on success, so after a miss it keeps its old content.
  std::vector<RaycastHit> hits;
  impl->RayAll(origin, direction, maxDistance, filter, true, hits);
  if (hits.empty()) return false;
  hit = hits.front();
  return true;
}

void PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                              const QueryFilter& filter, std::vector<RaycastHit>& hits) {
  impl->RayAll(origin, direction, maxDistance, filter, false, hits);
}

bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                              const QueryFilter& filter, RaycastHit& hit) {
  return impl->SphereSweep(origin, radius, direction, maxDistance, filter, hit);
}

void PhysicsWorld::OverlapSphere(const Vec3& position, float radius, const QueryFilter& filter,
                                 std::vector<Collider*>& colliders) {
  // Cleared before the radius check, so a zero, negative or NaN radius gives an empty list rather
  // than old results.
  colliders.clear();
  if (!(radius > 0)) return;
  btSphereShape sphere(radius);
  impl->Overlap(sphere, btTransform(btQuaternion::getIdentity(), ToBt(position)), filter, colliders);
}

void PhysicsWorld::OverlapCapsule(const Vec3& center, float radius, float halfSegment, const QueryFilter& filter,
                                  std::vector<Collider*>& colliders) {
  colliders.clear();
  if (!(radius > 0)) return;
  // Bullet's capsule height is the distance between the centres of its two end spheres, and its
  // axis is Y. A half segment of 0.5 with radius 0.3 gives height 1 and 1.6 overall; a negative
  // one is raised to 0, leaving a sphere.
  btCapsuleShape capsule(radius, std::max(0.0f, 2 * halfSegment));
  impl->Overlap(capsule, btTransform(btQuaternion::getIdentity(), ToBt(center)), filter, colliders);
}

const std::string& RaycastHit::Tag() const {
  // Static, because the function returns a reference that must stay valid after the call.
  static const std::string none;
  return gameObject ? gameObject->Tag() : none;
}

namespace {
// Leaves ignoreRoot at its default; SphereCast sets it afterwards.
PhysicsWorld::QueryFilter Filter(unsigned mask, QueryTriggers triggers) {
  PhysicsWorld::QueryFilter f;
  f.layerMask = mask;
  f.triggers = triggers;
  return f;
}
}  // namespace

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      unsigned layerMask, QueryTriggers triggers) {
  PhysicsWorld* w = PhysicsWorld::Current();
  // Without a current world the answer is false and the hit is not written.
  return w && w->Raycast(origin, direction, maxDistance, Filter(layerMask, triggers), hit);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, unsigned layerMask,
                      QueryTriggers triggers) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, unsigned layerMask, QueryTriggers triggers) {
  return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            unsigned layerMask, QueryTriggers triggers) {
  std::vector<RaycastHit> hits;
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->RaycastAll(origin, direction, maxDistance, Filter(layerMask, triggers), hits);
  return hits;
}

bool Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit, float maxDistance,
                         unsigned layerMask, QueryTriggers triggers, const GameObject* ignore) {
  PhysicsWorld* w = PhysicsWorld::Current();
  PhysicsWorld::QueryFilter filter = Filter(layerMask, triggers);
  // Accepts tests this against the object and its ancestors, so the ignored object's own colliders
  // are skipped along with those of its descendants.
  filter.ignoreRoot = ignore;
  return w && w->SphereCast(origin, radius, direction, maxDistance, filter, hit);
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& position, float radius, unsigned layerMask,
                                              QueryTriggers triggers) {
  std::vector<Collider*> found;
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->OverlapSphere(position, radius, Filter(layerMask, triggers), found);
  return found;
}

Vec3 Physics::Gravity() {
  PhysicsWorld* w = PhysicsWorld::Current();
  // The fallback equals the gravity a new world starts with, so callers get the same value before
  // one exists.
  return w ? w->Gravity() : Vec3(0, -9.81f, 0);
}

}  // namespace engine
