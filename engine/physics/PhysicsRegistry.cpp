// Colliders and bodies joining and leaving the Bullet world, and where each collider belongs:
// a part of its rigid body's compound shape, or a collision object of its own.
#include "engine/core/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/PrimitiveMesh.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

// Bullet's damping multiplies velocity by (1 - d)^dt each step; drag as level designers know it
// divides it by (1 + drag·dt). Same effect at the fixed step.
float DampingFromDrag(float drag, float dt) {
  // Example: drag 1 at a step of 0.02 s gives 1 / 1.02 = 0.9804, raised to the 50th power 0.371,
  // so damping 0.629. Bullet then scales velocity by 0.371^0.02 = 0.9804 per step, the factor
  // wanted. A zero step must return here, since 1 / dt follows.
  if (drag <= 0 || dt <= 0) return 0;
  return std::clamp(1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt), 0.0f, 1.0f);
}

// Where a collider should be, before anything is changed. A body with part set means a child of
// its compound; a body without it means a trigger that has its own object but belongs to the body.
// Two objects with the same ownerKey never form a pair, because PairFilter refuses them.
struct Placement {
  BodyProxy* body = nullptr;
  CharacterController* mover = nullptr;
  bool part = false;
  int group = 0;
  const void* ownerKey = nullptr;
};

// Walks from the collider's own object up to the root and stops at the first body or controller,
// so the nearest one wins. On an object that has both, the Rigidbody is tested first. A controller
// skips the body test, so it never becomes part of a compound.
Placement Decide(const ColliderProxy& p) {
  Placement out;
  for (Transform* t = &p.collider->GetTransform(); t; t = t->Parent()) {
    GameObject& go = t->GetGameObject();
    if (!p.character) {
      if (auto* rb = go.GetComponent<Rigidbody>(); rb && rb->InPhysicsWorld()) {
        out.body = PhysicsAccess::Proxy(*rb);
        break;
      }
    }
    if (auto* cc = go.GetComponent<CharacterController>(); cc && cc->InPhysicsWorld()) {
      out.mover = cc;
      break;
    }
  }
  bool trigger = p.collider->isTrigger && !p.character;
  if (p.character) {
    out.group = group::Kinematic;
    // The same key as the colliders carried by this controller get below, which keeps the
    // controller from colliding with its own hierarchy.
    out.ownerKey = &p.collider->GetGameObject();
  } else if (out.body) {
    out.part = !trigger;
    // A solid part has no object of its own and so no group. The 0 matches what Detach leaves in
    // objectGroup, which lets Place recognise an unchanged part.
    out.group = trigger ? group::MoverTrigger : 0;
    out.ownerKey = out.body;
  } else if (out.mover) {
    out.group = trigger ? group::MoverTrigger : group::Kinematic;
    out.ownerKey = &out.mover->GetGameObject();
  } else {
    out.group = trigger ? group::StaticTrigger : group::Static;
    // Keyed by its own proxy, a loose collider shares its key with no other and is filtered by
    // group and mask alone.
    out.ownerKey = &p;
  }
  return out;
}

// Goes through the whole subtree, the starting object included. Controllers are found too, since
// they are colliders.
void CollectColliders(Transform& t, std::vector<Collider*>& out) {
  for (auto& c : t.GetGameObject().Components()) {
    if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->InPhysicsWorld()) out.push_back(col);
  }
  for (Transform* child : t.Children()) CollectColliders(*child, out);
}

}  // namespace

// Returns one triangle shape per mesh, built on first use and kept in the map. Null means another
// kind of shape, no mesh, or less than one triangle; BuildShape then makes a convex hull for a
// mesh kind.
btBvhTriangleMeshShape* PhysicsWorld::Impl::MeshShape(const ColliderShape& s) {
  const PrimitiveMesh* mesh = s.mesh;
  if (s.kind != ColliderShape::Kind::Mesh || !mesh || mesh->indices.size() < 3) return nullptr;
  // The mesh address alone is not proof of identity: a freed mesh's address can be used again by a
  // new one. Comparing owner_before both ways tells whether two pointers share one control block,
  // and it works even after the old mesh has expired.
  auto sameOwner = [&](const SharedMesh& m) {
    return m.built == bool(s.sharedMesh) &&
           (!m.built || (!m.owner.owner_before(s.sharedMesh) && !s.sharedMesh.owner_before(m.owner)));
  };
  auto it = meshes.find(mesh);
  if (it != meshes.end() && sameOwner(it->second)) return it->second.shape.get();
  if (s.sharedMesh) {
    // Meshes built by code come and go with their scenes: drop the entries of those gone.
    // A shape in use holds its mesh, so nothing still collides with a dropped entry.
    for (auto e = meshes.begin(); e != meshes.end();) {
      e = e->second.built && e->second.owner.expired() ? meshes.erase(e) : std::next(e);
    }
  }
  SharedMesh& shared = meshes[mesh];
  // The lookup may have returned an entry left by another mesh at this address, so it is emptied
  // before being filled.
  shared = SharedMesh{};
  shared.built = bool(s.sharedMesh);
  shared.owner = s.sharedMesh;
  // Bullet reads the mesh in place: the primitives live for the whole process, the built
  // meshes as long as a shape holds them.
  shared.triangles = std::make_unique<btTriangleIndexVertexArray>(
      int(mesh->indices.size() / 3), reinterpret_cast<int*>(const_cast<uint32_t*>(mesh->indices.data())),
      int(3 * sizeof(uint32_t)), int(mesh->positions.size()),
      reinterpret_cast<btScalar*>(const_cast<Vec3*>(mesh->positions.data())), int(sizeof(Vec3)));
  // The shape keeps only a raw pointer to the triangle array, which is why the map entry owns
  // both.
  shared.shape = std::make_unique<btBvhTriangleMeshShape>(shared.triangles.get(), true);
  return shared.shape.get();
}

// Registers a collider once; a second call does nothing. The proxy is linked to the collider
// before placement, because ReplaceHierarchy passes over colliders that have none.
void PhysicsWorld::Impl::AddCollider(Collider& c) {
  if (PhysicsAccess::Proxy(c)) return;
  auto owned = std::make_unique<ColliderProxy>();
  ColliderProxy* p = owned.get();
  p->id = nextId++;
  // After the counter wraps, numbering resumes at 1, so that wrap does not hand out 0.
  if (nextId == 0) nextId = 1;
  p->collider = &c;
  p->character = dynamic_cast<CharacterController*>(&c);
  // The index in the list, kept current so that RemoveCollider can take the proxy out without a
  // search.
  p->slot = colliders.size();
  colliders.push_back(std::move(owned));
  PhysicsAccess::Proxy(c) = p;
  Place(*p);
  // A controller takes the colliders of its own hierarchy along.
  if (p->character) ReplaceHierarchy(c.GetGameObject());
}

// Chooses how later changes are noticed. A standalone collider has its transform watched, and
// unless marked static its fields are also compared every step. A solid part is in neither list.
void PhysicsWorld::Impl::Track(ColliderProxy& p, bool standalone) {
  // A solid part of a body is looked at with its body each step instead.
  Transform* transform = &p.collider->GetTransform();
  // Place calls this again for colliders already watched, as Detach leaves tracking alone; without
  // the test the proxy would be listed twice under its transform.
  if (standalone && !p.watching) {
    watched[transform].proxies.push_back(&p);
    p.watching = transform;
    transform->SetListener(this);
    transform->Position();  // read, so that its first change is told
  } else if (!standalone) {
    Unwatch(p);
  }
  bool listed = p.everyStepSlot != ColliderProxy::kNotListed;
  if (!standalone || p.markedStatic) {
    Unlist(p);
  } else if (!listed) {
    p.everyStepSlot = everyStep.size();
    everyStep.push_back(&p);
  }
}

void PhysicsWorld::Impl::Untrack(ColliderProxy& p) {
  Unlist(p);
  Unwatch(p);
}

// Fills the gap with the last entry. With four entries, unlisting slot 1 moves the one from slot 3
// there and sets its slot to 1.
void PhysicsWorld::Impl::Unlist(ColliderProxy& p) {
  size_t slot = p.everyStepSlot;
  if (slot == ColliderProxy::kNotListed) return;
  everyStep[slot] = everyStep.back();
  everyStep[slot]->everyStepSlot = slot;
  everyStep.pop_back();
  // Must come after the move: when the proxy is itself the last entry, the lines above have just
  // written its old slot back.
  p.everyStepSlot = ColliderProxy::kNotListed;
}

// Several colliders may share one transform, so the listener and the map entry go only with the
// last of them.
void PhysicsWorld::Impl::Unwatch(ColliderProxy& p) {
  if (Transform* transform = std::exchange(p.watching, nullptr)) {
    auto it = watched.find(transform);
    if (it == watched.end()) return;
    auto& proxies = it->second.proxies;
    proxies.erase(std::remove(proxies.begin(), proxies.end(), &p), proxies.end());
    if (!proxies.empty()) return;
    // A transform still waiting in the queue is taken out with its entry, so no pointer to it is
    // left behind.
    if (it->second.queued) changed.erase(std::remove(changed.begin(), changed.end(), transform), changed.end());
    // The listener is cleared only if it is still this world, not one that has since replaced it.
    if (transform->Listener() == this) transform->SetListener(nullptr);
    watched.erase(it);
  }
}

// Takes the collider out of Bullet, then out of the lists, then destroys its proxy. Detach comes
// first because a body's compound points at the proxy's shape until it is rebuilt.
void PhysicsWorld::Impl::RemoveCollider(Collider& c) {
  ColliderProxy* p = PhysicsAccess::Proxy(c);
  if (!p) return;
  // Copied now, since the proxy is gone by the time the events need it.
  uint32_t id = p->id;
  bool wasCharacter = p->character != nullptr;
  Detach(*p);
  Untrack(*p);
  PhysicsAccess::Proxy(c) = nullptr;
  size_t slot = p->slot;
  // The last proxy takes the free slot and learns its new index. The assignment destroys the
  // removed proxy; if that one is last, pop_back does it.
  if (slot + 1 != colliders.size()) {
    colliders[slot] = std::move(colliders.back());
    colliders[slot]->slot = slot;
  }
  colliders.pop_back();
  // Colliders that went along with this controller are decided anew. Its own proxy link is already
  // null, so it is not placed again.
  if (wasCharacter) ReplaceHierarchy(c.GetGameObject());
  // Last: the other sides of its trigger overlaps hear the exit now (behaviours may run).
  events.ColliderRemoved(id);
}

// Wakes the sleeping dynamic bodies whose bounds overlap the box, grown by 0.05 on each side so
// that bodies just resting against it are reached too.
void PhysicsWorld::Impl::WakeAround(const btVector3& lo, const btVector3& hi) {
  struct Waker : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
      auto* body = btRigidBody::upcast(static_cast<btCollisionObject*>(proxy->m_clientObject));
      // upcast gives null for plain collision objects, which are skipped along with static and
      // kinematic bodies.
      if (body && !body->isStaticOrKinematicObject() && !body->isActive()) body->activate(true);
      return true;
    }
  } waker;
  btVector3 margin(0.05f, 0.05f, 0.05f);
  broadphase.aabbTest(lo - margin, hi + margin, waker);
}

void PhysicsWorld::Impl::WakeAround(const btCollisionObject& object) {
  // The bounds live in the broadphase handle, which an object has only while it is in the world.
  // Callers must therefore wake before they remove.
  if (const btBroadphaseProxy* bp = object.getBroadphaseHandle()) WakeAround(bp->m_aabbMin, bp->m_aabbMax);
}

// Undoes a placement but leaves the collider registered and tracked, ready for Place. If it was a
// solid part, its body is rebuilt without it.
void PhysicsWorld::Impl::Detach(ColliderProxy& p) {
  if (p.object) {
    // Nothing rests on a trigger, so its removal wakes nobody.
    if (!p.trigger) WakeAround(*p.object);
    RemoveObject(p);
  }
  if (BodyProxy* b = p.body) {
    p.body = nullptr;
    auto& parts = b->parts;
    auto& triggers = b->triggers;
    // Read before the erase. A trigger leaving its body does not change the compound and needs no
    // rebuild.
    bool wasPart = std::find(parts.begin(), parts.end(), &p) != parts.end();
    parts.erase(std::remove(parts.begin(), parts.end(), &p), parts.end());
    triggers.erase(std::remove(triggers.begin(), triggers.end(), &p), triggers.end());
    if (wasPart) RebuildBody(*b);
  }
  p.mover = nullptr;
  // With no object and a negative child index the collider counts as unplaced, so the next Place
  // cannot return early.
  p.childIndex = -1;
  p.objectGroup = 0;
}

void PhysicsWorld::Impl::RemoveObject(ColliderProxy& p) {
  if (!p.object) return;
  // Removal has to mirror how Place added the object, which the fixed flag records.
  if (p.fixed) {
    world.RemoveFixedObject(p.object.get());
  } else {
    world.removeCollisionObject(p.object.get());
  }
  p.object.reset();
  p.fixed = false;
}

// Brings the collider to where Decide wants it and returns at once if it is there already, so
// calling it for a whole hierarchy is cheap. The early return does not look at shape or scale: a
// caller that changed those must Detach first.
void PhysicsWorld::Impl::Place(ColliderProxy& p) {
  Placement want = Decide(p);
  bool placed = p.object || p.childIndex >= 0;
  if (placed && want.body == p.body && want.mover == p.mover && want.part == (p.childIndex >= 0) &&
      want.group == p.objectGroup && want.ownerKey == p.ownerKey) {
    return;
  }
  Detach(p);
  p.transform = &p.collider->GetTransform();
  // Kept so that a later sync can tell re-parenting from a plain move.
  p.parent = p.transform->Parent();
  p.markedStatic = p.collider->GetGameObject().IsStatic();
  Track(p, !want.part);
  p.ownerKey = want.ownerKey;
  p.body = want.body;
  p.mover = want.mover;
  p.shape = p.collider->Shape();
  p.trigger = p.collider->isTrigger && !p.character;
  p.scale = p.collider->GetTransform().LossyScale();
  // As a solid part of a body, a mesh becomes a convex hull, because Bullet's triangle meshes are
  // meant for things that do not move.
  p.hull = want.part && p.shape.kind == ColliderShape::Kind::Mesh;
  p.btShape = BuildShape(p.shape, p.scale, p.hull, MeshShape(p.shape));
  // A part gets no collision object; RebuildBody gives it its child index and its pose in the
  // compound.
  if (want.part) {
    want.body->parts.push_back(&p);
    RebuildBody(*want.body);
    return;
  }
  // The body lists its triggers too, so that RemoveBody can find and re-place them.
  if (want.body) want.body->triggers.push_back(&p);
  p.objectGroup = want.group;
  p.object = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *p.object;
  o.setCollisionShape(p.btShape.get());
  // Cast to the base first: readers turn the void pointer back into a PhysicsHost, so exactly that
  // pointer must be stored.
  o.setUserPointer(static_cast<PhysicsHost*>(&p));
  o.setWorldTransform(ColliderWorldTransform(p));
  int flags = o.getCollisionFlags();
  // Bullet still reports contacts for such an object but does not push anything apart;
  // CollectPairs uses the flag to tell triggers from solids.
  if (p.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  bool moving = want.group == group::Kinematic || want.group == group::MoverTrigger;
  flags |= moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  o.setCollisionFlags(flags);
  // Static objects sleep so Bullet leaves them alone until something moves near them.
  o.setActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  o.setFriction(0.6f);
  // What never moves on its own stays out of Bullet's per-step walks.
  p.fixed = want.group == group::Static || want.group == group::StaticTrigger;
  if (p.fixed) {
    world.AddFixedObject(&o, want.group, group::MaskFor(want.group));
  } else {
    world.addCollisionObject(&o, want.group, group::MaskFor(want.group));
  }
  p.collider->GetTransform().Position();  // refresh, so later changes bump the version
  p.version = p.collider->GetTransform().Version();
}

void PhysicsWorld::Impl::RebuildShape(ColliderProxy& p) {
  // Shapes are swapped with the object out of the world: Bullet caches per-shape algorithms.
  if (p.childIndex >= 0 && p.body) {
    // The collider stays with the same body, so only its shape and scale are read again and the
    // compound is rebuilt around them.
    p.shape = p.collider->Shape();
    p.scale = p.collider->GetTransform().LossyScale();
    p.btShape = BuildShape(p.shape, p.scale, p.hull, MeshShape(p.shape));
    RebuildBody(*p.body);
    return;
  }
  // A standalone collider: placing it afresh also settles a trigger flag that changed.
  Detach(p);
  // Detach has left it unplaced, so this builds everything again even if the placement is the
  // same.
  Place(p);
}

// Position and rotation only. Scale is built into the shape of each part.
btTransform PhysicsWorld::Impl::BodyWorldTransform(const BodyProxy& b) const {
  const Transform& t = b.rigidbody->GetTransform();
  return btTransform(ToBt(t.Rotation()), ToBt(t.Position()));
}

// The body enters the world empty and gains its parts when the hierarchy is placed again at the
// end. Its proxy must be linked before that, since Decide reads the link.
void PhysicsWorld::Impl::AddBody(Rigidbody& rb) {
  if (PhysicsAccess::Proxy(rb)) return;
  auto owned = std::make_unique<BodyProxy>();
  BodyProxy* b = owned.get();
  b->rigidbody = &rb;
  b->ownerKey = b;
  b->slot = bodies.size();
  bodies.push_back(std::move(owned));
  PhysicsAccess::Proxy(rb) = b;
  // Bullet needs some shape even for a body without solid parts; this small sphere stands in.
  b->placeholder = std::make_unique<btSphereShape>(0.05f);
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, b->placeholder.get());
  b->body = std::make_unique<btRigidBody>(info);
  b->body->setUserPointer(static_cast<PhysicsHost*>(b));
  b->body->setWorldTransform(BodyWorldTransform(*b));
  b->body->setInterpolationWorldTransform(b->body->getWorldTransform());
  // Gives back the speed that RemoveBody saved, so a body taken out and added again moves on.
  b->body->setLinearVelocity(ToBt(PhysicsAccess::StoredVelocity(rb)));
  b->body->setAngularVelocity(ToBt(PhysicsAccess::StoredAngularVelocity(rb)));
  b->body->setFriction(0.6f);
  b->body->setSleepingThresholds(0.05f, 0.05f);
  RebuildBody(*b);
  // Colliders already in the world on this object and below now move with the body.
  ReplaceHierarchy(rb.GetGameObject());
}

// Saves the velocities, lets go of all attached colliders, then places each of them again without
// this body.
void PhysicsWorld::Impl::RemoveBody(Rigidbody& rb) {
  BodyProxy* b = PhysicsAccess::Proxy(rb);
  if (!b) return;
  PhysicsAccess::StoredVelocity(rb) = FromBt(b->body->getLinearVelocity());
  PhysicsAccess::StoredAngularVelocity(rb) = FromBt(b->body->getAngularVelocity());
  RemoveFromWorld(*b);
  // A copy, as the body's own lists are emptied before the colliders are placed again.
  std::vector<ColliderProxy*> attached = b->parts;
  attached.insert(attached.end(), b->triggers.begin(), b->triggers.end());
  b->parts.clear();
  b->triggers.clear();
  // Unhooked by hand rather than through Detach, which would rebuild the dying body once for every
  // part.
  for (ColliderProxy* p : attached) {
    if (p->object) RemoveObject(*p);
    p->body = nullptr;
    p->childIndex = -1;
  }
  PhysicsAccess::Proxy(rb) = nullptr;
  size_t slot = b->slot;
  // Holds the proxy until the function ends, so its compound outlives the re-placing of the parts
  // it points to.
  std::unique_ptr<BodyProxy> owned = std::move(bodies[slot]);
  if (slot + 1 != bodies.size()) {
    bodies[slot] = std::move(bodies.back());
    bodies[slot]->slot = slot;
  }
  bodies.pop_back();
  for (ColliderProxy* p : attached) Place(*p);
}

// Builds the compound afresh from the list of parts and numbers them in list order. The body
// leaves the world first, since its shape must not change while Bullet holds cached pairs for it.
void PhysicsWorld::Impl::RebuildBody(BodyProxy& b) {
  if (b.inWorld) RemoveFromWorld(b);
  btTransform bodyWorld = BodyWorldTransform(b);
  auto compound = std::make_unique<btCompoundShape>(true, int(b.parts.size()));
  for (size_t i = 0; i < b.parts.size(); ++i) {
    ColliderProxy& part = *b.parts[i];
    part.childIndex = int(i);
    // The part's pose as seen from the body: with no rotation, a body at (0, 1, 0) and a part
    // centred at (0, 3, 0) give (0, 2, 0).
    part.localToBody = bodyWorld.inverseTimes(ColliderWorldTransform(part));
    compound->addChildShape(part.localToBody, part.btShape.get());
    // Reading the position brings the transform up to date, so the version noted next does not
    // look like a move to SyncBody.
    part.collider->GetTransform().Position();
    part.version = part.collider->GetTransform().Version();
  }
  b.body->setCollisionShape(b.parts.empty() ? static_cast<btCollisionShape*>(b.placeholder.get())
                                            : static_cast<btCollisionShape*>(compound.get()));
  // Only now is the old compound freed, after the body has been given its new shape.
  b.compound = std::move(compound);
  b.body->setWorldTransform(bodyWorld);
  b.rigidbody->GetTransform().Position();
  b.version = b.rigidbody->GetTransform().Version();
  // Has to follow the shape change: inertia and the sweep sizes are worked out from the current
  // shape.
  ApplyBodySettings(b);
  AddToWorld(b);
}

// Copies the Rigidbody's settings into Bullet and remembers them, so that SyncBody can see later
// changes by comparing.
void PhysicsWorld::Impl::ApplyBodySettings(BodyProxy& b) {
  Rigidbody& rb = *b.rigidbody;
  btRigidBody& body = *b.body;
  bool wasKinematic = b.kinematic;
  b.kinematic = rb.isKinematic;
  // Bullet takes mass 0 as immovable, so dynamic bodies get a small minimum. SyncBody applies the
  // same minimum before it compares.
  b.mass = std::max(rb.mass, 1e-4f);
  b.gravity = rb.useGravity;
  b.drag = rb.drag;
  b.angularDrag = rb.angularDrag;
  if (b.kinematic) {
    body.setMassProps(0, btVector3(0, 0, 0));
    // setMassProps(0) marks the body static; a kinematic one is something else to Bullet.
    body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                           btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    btVector3 inertia(0, 0, 0);
    body.getCollisionShape()->calculateLocalInertia(b.mass, inertia);
    body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setMassProps(b.mass, inertia);
    body.updateInertiaTensor();
    if (wasKinematic) {
      // Let go from rest: the speed Bullet derived from being moved by hand is not its own.
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
    }
    // setActivationState would not override DISABLE_DEACTIVATION, so a body that was kinematic
    // needs the forced call to be able to sleep again.
    if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    body.activate(true);
    // Fast small things (a projectile) are swept between steps so they do not pass through walls.
    btVector3 lo, hi;
    body.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 extent = hi - lo;
    // Bounds of 0.2 by 0.2 by 1 give a threshold of 0.1 and a sweep radius of 0.08. MovedFast
    // compares a step's travel with the threshold.
    float smallest = std::max(0.01f, float(std::min({extent.x(), extent.y(), extent.z()})) * 0.5f);
    body.setCcdMotionThreshold(smallest);
    body.setCcdSweptSphereRadius(smallest * 0.8f);
  }
  bool gravityOn = b.gravity && !b.kinematic;
  // Without the flag Bullet would give the body the world's gravity when it is added or when that
  // gravity is set.
  body.setFlags(gravityOn ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body.setGravity(gravityOn ? ToBt(gravity) : btVector3(0, 0, 0));
  body.setDamping(DampingFromDrag(b.drag, stepSeconds), DampingFromDrag(b.angularDrag, stepSeconds));
}

void PhysicsWorld::Impl::AddToWorld(BodyProxy& b) {
  if (b.inWorld) return;
  int g = b.kinematic ? group::Kinematic : group::Dynamic;
  if (b.parts.empty()) {
    // No solid part: it falls and can be pushed, but touches nothing.
    world.addRigidBody(b.body.get(), g, 0);
  } else {
    world.addRigidBody(b.body.get(), g, group::MaskFor(g));
  }
  if (!b.gravity || b.kinematic) b.body->setGravity(btVector3(0, 0, 0));
  if (b.kinematic) b.body->forceActivationState(DISABLE_DEACTIVATION);
  b.inWorld = true;
}

// Neighbours are woken while the body still has its bounds. The inWorld flag makes a repeated call
// harmless.
void PhysicsWorld::Impl::RemoveFromWorld(BodyProxy& b) {
  if (!b.inWorld) return;
  WakeAround(*b.body);
  world.removeRigidBody(b.body.get());
  b.inWorld = false;
}

// Decides anew for every collider under the root, after a body or controller came or went. The
// colliders are gathered first, and each is looked up again just before it is placed.
void PhysicsWorld::Impl::ReplaceHierarchy(GameObject& root) {
  std::vector<Collider*> found;
  CollectColliders(root.transform, found);
  std::vector<Ref<Collider>> refs(found.begin(), found.end());
  for (auto& ref : refs) {
    if (Collider* c = ref.Get(); c && PhysicsAccess::Proxy(*c)) Place(*PhysicsAccess::Proxy(*c));
  }
}

}  // namespace engine
