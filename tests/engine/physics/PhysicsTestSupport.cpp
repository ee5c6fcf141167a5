/*
 * Implements the physics test fixture and its behaviours. The constructor registers the behaviour
 * types before it loads a scene, and Input is cleared before and after each test because it is
 * reached statically, outside the world. The object builders go through Make, so collider fields
 * are set before activation.
 */
#include "tests/engine/physics/PhysicsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;

namespace physics_test {

void EventRecorder::Note(const char* hook, const std::string& other) {
  // Without a journal the event is dropped.
  if (journal) journal->push_back(GetGameObject().Name() + ":" + hook + ":" + other);
}

int EventRecorder::Count(const std::string& entry) const {
  return journal ? int(std::count(journal->begin(), journal->end(), entry)) : 0;
}

void TapProbe::Bind(TypeBuilder<TapProbe>& t) { t.Field("downs", &TapProbe::downs).Field("ups", &TapProbe::ups); }

void TestWalker::Bind(TypeBuilder<TestWalker>& t) {
  t.Field("speed", &TestWalker::speed).Field("placements", &TestWalker::placements);
}

void TestWalker::FixedUpdate() {
  auto* cc = GetGameObject().GetComponent<CharacterController>();
  if (!cc) return;
  float dt = GetWorld().time.deltaTime();
  Vec2 stick = Input::ScriptedJoystick().value_or(Vec2(0));
  Vec3 move = (GetTransform().Forward() * stick.y + GetTransform().Right() * stick.x) * speed;
  // On the ground a steady -1 m/s keeps the capsule pressed down; in the air the speed grows, from
  // -1 to -1.196 after one 0.02 s step.
  fall = cc->IsGrounded() ? -1.0f : fall - 9.81f * dt;
  cc->Move(Vec3(move.x * dt, fall * dt, move.z * dt));
}

void RegisterPhysicsTestTypes() {
  // Every test builds a new fixture, but the types are added once per process.
  static bool done = false;
  if (done) return;
  done = true;
  Types().Add<TapProbe>("TapProbe");
  Types().Add<TestWalker>("TestWalker");
}

PhysicsTest::PhysicsTest() {
  RegisterPhysicsTestTypes();
  Input::Reset();
  EXPECT_TRUE(W().LoadSceneNow("empty"));
}

PhysicsTest::~PhysicsTest() { Input::Reset(); }

GameObject* PhysicsTest::Box(const std::string& name, const Vec3& position, const Vec3& size, bool trigger) {
  return Make(name, position, [&](GameObject& go) {
    auto* box = go.AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
  });
}

GameObject* PhysicsTest::Sphere(const std::string& name, const Vec3& position, float radius, bool trigger) {
  return Make(name, position, [&](GameObject& go) {
    auto* s = go.AddComponent<SphereCollider>();
    s->radius = radius;
    s->isTrigger = trigger;
  });
}

// The box is 1 m thick, so top = -5 puts its centre at -5.5.
GameObject* PhysicsTest::Ground(float top) { return Box("Ground", Vec3(0, top - 0.5f, 0), Vec3(40, 1, 40)); }

}  // namespace physics_test
