#pragma once
// Building blocks for physics tests: objects with colliders made in code, and behaviours that
// record what the physics world tells them.
#include "engine/content/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace physics_test {

// Appends "<receiver>:<Hook>:<other>" for every physics event it receives.
class EventRecorder : public engine::Behaviour {
 public:
  std::vector<std::string>* journal = nullptr;
  void OnTriggerEnter(engine::Collider& other) override { Note("TriggerEnter", other.GetGameObject().Name()); }
  void OnTriggerExit(engine::Collider& other) override { Note("TriggerExit", other.GetGameObject().Name()); }
  void OnCollisionEnter(const engine::Collision& c) override {
    Note("CollisionEnter", c.gameObject ? c.gameObject->Name() : "?");
    lastCollision = c;
  }
  void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override {
    Note("ControllerHit", hit.gameObject->Name());
  }
  int Count(const std::string& entry) const;
  engine::Collision lastCollision;

 private:
  void Note(const char* hook, const std::string& other);
};

// Counts presses and releases on its object (scripts read the fields).
class TapProbe : public engine::Behaviour {
 public:
  int downs = 0;
  int ups = 0;
  static void Bind(engine::TypeBuilder<TapProbe>& t);
  void OnMouseDown() override { ++downs; }
  void OnMouseUp() override { ++ups; }
};

// Walks its character controller with the script joystick along its own axes, with gravity.
class TestWalker : public engine::Behaviour {
 public:
  float speed = 2.0f;
  int placements = 0;
  static void Bind(engine::TypeBuilder<TestWalker>& t);
  void FixedUpdate() override;
  void OnPlacementOverridden() override { ++placements; }

 private:
  float fall = 0;
};

// Registers TapProbe and TestWalker (once).
void RegisterPhysicsTestTypes();

// A world on the physics fixture with the engine systems, Input cleared, and the empty scene.
class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest();
  ~PhysicsTest() override;

  engine::World& W() { return tw.World(); }
  // A root object made inactive, filled, then activated: its colliders join with their fields set.
  template <class Fill>
  engine::GameObject* Make(const std::string& name, const engine::Vec3& position, Fill fill) {
    engine::GameObject* go = W().CreateObject(name);
    go->SetActive(false);
    go->transform.SetPosition(position);
    fill(*go);
    go->SetActive(true);
    return go;
  }
  engine::GameObject* Box(const std::string& name, const engine::Vec3& position, const engine::Vec3& size,
                          bool trigger = false);
  engine::GameObject* Sphere(const std::string& name, const engine::Vec3& position, float radius, bool trigger = false);
  engine::GameObject* Ground(float top = 0.0f);
  // One fixed step (0.02 s frames, so each frame is exactly one step).
  void Step(int steps = 1) { tw.Run(steps, 0.02f); }

  testing_support::TestWorld tw{testing_support::FixtureContent("physics")};
  std::vector<std::string> journal;
};

}  // namespace physics_test
