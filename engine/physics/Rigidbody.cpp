/*
 * Connects a rigid body component to its Bullet body and turns each force mode into the matching
 * Bullet call. Enabling joins the physics world of the component's own World, disabling leaves it.
 * While a proxy is set, velocities are read live from Bullet; without one the stored values
 * answer. Setters and forces go through Ready first, so changed settings are synced before the
 * body is touched and woken.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// Settings changed since the last step apply before a force, so "make it dynamic, then kick
// it" works in one go.
btRigidBody* Ready(BodyProxy* proxy, World& world) {
  // Null means there is nothing to act on: callers then skip Bullet, and the velocity setters
  // still keep their stored value.
  if (!proxy) return nullptr;
  PhysicsWorld* physics = PhysicsWorld::Of(world);
  if (!physics) return nullptr;
  physics->Internals().SyncBody(*proxy);
  return proxy->body.get();
}

}  // namespace

Rigidbody::~Rigidbody() = default;

void Rigidbody::Bind(TypeBuilder<Rigidbody>& t) {
  // Bullet treats a mass of zero as static, so the minimum lies just above it. The velocities are
  // bound through getter and setter, not as plain fields, so they reach the live body.
  t.Field("mass", &Rigidbody::mass, {.min = 0.0001, .unit = "kg"})
      .Field("drag", &Rigidbody::drag, {.min = 0, .unit = "per second"})
      .Field("angularDrag", &Rigidbody::angularDrag, {.min = 0, .unit = "per second"})
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("useGravity", &Rigidbody::useGravity)
      .Property("velocity", &Rigidbody::Velocity, &Rigidbody::SetVelocity)
      .Property("angularVelocity", &Rigidbody::AngularVelocity, &Rigidbody::SetAngularVelocity);
}

void Rigidbody::OnEnable() {
  if (PhysicsWorld* w = PhysicsWorld::Of(GetWorld())) w->Add(*this);
}

void Rigidbody::OnDisable() {
  if (PhysicsWorld* w = PhysicsWorld::Of(GetWorld())) w->Remove(*this);
}

Vec3 Rigidbody::Velocity() const { return proxy ? FromBt(proxy->body->getLinearVelocity()) : velocity; }

void Rigidbody::SetVelocity(const Vec3& v) {
  // Stored before the body is looked up, so a value set outside a physics world is not lost.
  velocity = v;
  if (btRigidBody* body = Ready(proxy, GetWorld()); body && !isKinematic) {
    body->setLinearVelocity(ToBt(v));
    // Bullet does not move a sleeping body, so a new velocity would have no effect without waking
    // it.
    body->activate(true);
  }
}

Vec3 Rigidbody::AngularVelocity() const {
  return proxy ? FromBt(proxy->body->getAngularVelocity()) : angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
  angularVelocity = w;
  if (btRigidBody* body = Ready(proxy, GetWorld()); body && !isKinematic) {
    body->setAngularVelocity(ToBt(w));
    body->activate(true);
  }
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  btRigidBody* body = Ready(proxy, GetWorld());
  if (!body || isKinematic) return;
  btVector3 f = ToBt(force);
  float m = proxy->mass;
  switch (mode) {
    case ForceMode::Force: body->applyCentralForce(f); break;  // cleared after the next step
    // Bullet divides a force by the mass, so multiplying first cancels it: 3 m/s² on 2 kg applies
    // 6 N, which gives 3 m/s² again.
    case ForceMode::Acceleration: body->applyCentralForce(f * m); break;
    case ForceMode::Impulse: body->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: body->setLinearVelocity(body->getLinearVelocity() + f); break;
  }
  body->activate(true);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode) {
  btRigidBody* body = Ready(proxy, GetWorld());
  if (!body || isKinematic) return;
  btVector3 f = ToBt(force);
  // Bullet wants the point relative to the centre of mass, in world axes. A zero arm gives no
  // turn.
  btVector3 arm = ToBt(position) - body->getCenterOfMassPosition();
  float m = proxy->mass;
  switch (mode) {
    case ForceMode::Force: body->applyForce(f, arm); break;
    case ForceMode::Acceleration: body->applyForce(f * m, arm); break;
    case ForceMode::Impulse: body->applyImpulse(f, arm); break;
    // The linear change equals `force` whatever the mass, while the spin still depends on the
    // inertia.
    case ForceMode::VelocityChange: body->applyImpulse(f * m, arm); break;
  }
  body->activate(true);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  btRigidBody* body = Ready(proxy, GetWorld());
  if (!body || isKinematic) return;
  btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force: body->applyTorque(t); break;
    // Inverting the inverse inertia gives the world inertia tensor; torque = inertia · t makes the
    // angular acceleration come out as t.
    case ForceMode::Acceleration: body->applyTorque(body->getInvInertiaTensorWorld().inverse() * t); break;
    case ForceMode::Impulse: body->applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: body->setAngularVelocity(body->getAngularVelocity() + t); break;
  }
  body->activate(true);
}

// A body outside the physics world counts as awake.
bool Rigidbody::IsSleeping() const { return proxy && !proxy->body->isActive(); }

void Rigidbody::WakeUp() {
  if (proxy) proxy->body->activate(true);
}

}  // namespace engine
