#pragma once
// A rigid body: the object's colliders (and those of its descendants without a body of their
// own) move with it as one. A dynamic body is moved by the simulation, which writes its pose
// back to the transform after every physics step; a kinematic body follows its transform and
// pushes dynamic ones out of the way. Fields may change at any time; they take effect at the
// next force or physics step.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

template <class T>
class TypeBuilder;
struct BodyProxy;  // the physics world's record of a registered body

enum class ForceMode {
  Force,           // acts for one physics step: Δv = F·Δt/m
  Acceleration,    // acts for one physics step, mass ignored: Δv = a·Δt
  Impulse,         // at once: Δv = J/m
  VelocityChange,  // at once, mass ignored
};

class Rigidbody : public Component {
 public:
  float mass = 1.0f;          // kilograms
  float drag = 0.0f;          // linear damping per second
  float angularDrag = 0.05f;  // angular damping per second
  bool isKinematic = false;
  bool useGravity = true;

  ~Rigidbody() override;
  static void Bind(TypeBuilder<Rigidbody>& t);

  void OnEnable() override;
  void OnDisable() override;

  Vec3 Velocity() const;
  void SetVelocity(const Vec3& v);
  Vec3 AngularVelocity() const;  // radians per second
  void SetAngularVelocity(const Vec3& w);

  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  // The force acts at a world point, so it also turns the body.
  void AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

  bool IsSleeping() const;
  void WakeUp();
  bool InPhysicsWorld() const { return proxy != nullptr; }

 private:
  friend struct PhysicsAccess;
  BodyProxy* proxy = nullptr;
  // Kept while the body is outside a physics world (and copied in when it joins).
  Vec3 velocity{0};
  Vec3 angularVelocity{0};
};

}  // namespace engine
