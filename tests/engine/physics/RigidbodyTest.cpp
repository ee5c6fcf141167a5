// Rigid bodies: force modes, gravity, kinematic following, bodies added at run time.
#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace engine;

namespace physics_test {
namespace {

using RigidbodyTest = PhysicsTest;

TEST_F(RigidbodyTest, EachForceModeChangesVelocityAsDocumented) {
  struct Case {
    ForceMode mode;
    float expected;  // Δv along x for a 10 N (or 10 m/s², N·s, m/s) push on 2 kg
  } cases[] = {
      {ForceMode::Force, 10 * 0.02f / 2},
      {ForceMode::Acceleration, 10 * 0.02f},
      {ForceMode::Impulse, 10.0f / 2},
      {ForceMode::VelocityChange, 10.0f},
  };
  for (const Case& c : cases) {
    GameObject* go = Make("Puck", Vec3(0, 5, 0), [](GameObject& o) {
      o.AddComponent<SphereCollider>();
      auto* rb = o.AddComponent<Rigidbody>();
      rb->mass = 2;
      rb->useGravity = false;
    });
    auto* rb = go->GetComponent<Rigidbody>();
    rb->AddForce(Vec3(10, 0, 0), c.mode);
    Step();
    EXPECT_NEAR(rb->Velocity().x, c.expected, 1e-4f) << int(c.mode);
    // A force acts for one step only; the others were instant.
    Step();
    EXPECT_NEAR(rb->Velocity().x, c.expected, 1e-4f) << int(c.mode);
    EXPECT_NEAR(go->transform.Position().x, c.expected * 0.04f, 1e-4f) << int(c.mode);
    W().Destroy(go);
    Step();
  }
}

TEST_F(RigidbodyTest, ABodyAddedAtRunTimeToAnObjectWithAColliderFallsAndLands) {
  Ground();
  GameObject* crate = Box("Crate", Vec3(0, 3, 0), Vec3(1));
  Step(10);
  EXPECT_FLOAT_EQ(crate->transform.Position().y, 3.0f);
  crate->AddComponent<Rigidbody>();
  Step(1);
  EXPECT_LT(crate->transform.Position().y, 3.0f);
  EXPECT_LT(crate->GetComponent<Rigidbody>()->Velocity().y, 0.0f);
  Step(150);
  EXPECT_NEAR(crate->transform.Position().y, 0.5f, 0.03f);
  // Its collider moved with it: a ray from above finds the crate's top.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 10, 0), vec3::down, hit));
  EXPECT_EQ(hit.gameObject, crate);
  EXPECT_EQ(hit.rigidbody, crate->GetComponent<Rigidbody>());
  EXPECT_NEAR(hit.point.y, 1.0f, 0.03f);
}

TEST_F(RigidbodyTest, AKinematicBodyFollowsItsTransformUntilMadeDynamicAndKicked) {
  Ground();
  GameObject* cam = Make("Cam", Vec3(0, 2, 0), [](GameObject& o) {
    o.AddComponent<SphereCollider>()->radius = 0.2f;
    o.AddComponent<Rigidbody>()->isKinematic = true;
  });
  auto* rb = cam->GetComponent<Rigidbody>();
  Step(20);
  EXPECT_FLOAT_EQ(cam->transform.Position().y, 2.0f);  // no gravity on a kinematic body
  cam->transform.SetPosition(Vec3(1, 2, 0));
  Step();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(1, 5, 0), vec3::down, hit));
  EXPECT_EQ(hit.gameObject, cam);
  // Made dynamic and given a force in the same frame, as a catch sequence does.
  rb->isKinematic = false;
  rb->AddForce(Vec3(100, 0, 0));
  Step();
  EXPECT_NEAR(rb->Velocity().x, 100 * 0.02f, 1e-3f);
  Step(100);
  EXPECT_NEAR(cam->transform.Position().y, 0.2f, 0.05f);
  EXPECT_GT(cam->transform.Position().x, 1.5f);
  // Kinematic again: it stays where it is put.
  rb->isKinematic = true;
  cam->transform.SetPosition(Vec3(0, 3, 0));
  Step(10);
  EXPECT_FLOAT_EQ(cam->transform.Position().y, 3.0f);
}

TEST_F(RigidbodyTest, ABodyCarriesTheCollidersOfItsChildren) {
  Ground();
  GameObject* table = Make("Table", Vec3(0, 2, 0), [](GameObject& o) {
    o.AddComponent<BoxCollider>()->size = Vec3(2, 0.1f, 1);
    o.AddComponent<Rigidbody>()->mass = 5;
  });
  GameObject* leg = Make("Base", Vec3(0), [](GameObject& o) { o.AddComponent<BoxCollider>()->size = Vec3(1.6f, 1, 0.8f); });
  leg->transform.SetParent(&table->transform, false);
  leg->transform.SetLocalPosition(Vec3(0, -0.55f, 0));
  Step(200);
  // It stands on its base: the top's centre is 1.05 above the ground.
  EXPECT_NEAR(table->transform.Position().y, 1.05f, 0.05f);
  EXPECT_EQ(leg->GetComponent<BoxCollider>()->AttachedRigidbody(), table->GetComponent<Rigidbody>());
}

TEST_F(RigidbodyTest, ASleepingBodyWakesWhenWhatItRestsOnGoesOrMoves) {
  Ground(-5);
  GameObject* shelf = Box("Shelf", Vec3(0, -0.1f, 0), Vec3(2, 0.2f, 2));
  GameObject* book = Make("Book", Vec3(0, 0.2f, 0), [](GameObject& o) {
    o.AddComponent<BoxCollider>()->size = Vec3(0.4f);
    o.AddComponent<Rigidbody>();
  });
  auto* rb = book->GetComponent<Rigidbody>();
  Step(200);
  ASSERT_TRUE(rb->IsSleeping());
  shelf->transform.SetPosition(Vec3(0, -1.1f, 0));  // lowered by hand
  Step(60);
  EXPECT_NEAR(book->transform.Position().y, -0.8f, 0.03f);
  Step(200);
  ASSERT_TRUE(rb->IsSleeping());
  shelf->SetActive(false);  // taken away
  Step(60);
  EXPECT_NEAR(book->transform.Position().y, -4.8f, 0.03f);
}

TEST_F(RigidbodyTest, DragSlowsAndUseGravityOffFloats) {
  GameObject* go = Make("Ball", Vec3(0, 5, 0), [](GameObject& o) {
    o.AddComponent<SphereCollider>();
    auto* rb = o.AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->drag = 1.0f;
  });
  auto* rb = go->GetComponent<Rigidbody>();
  rb->SetVelocity(Vec3(0, 0, 10));
  Step(50);  // one second
  // Velocity divided by (1 + drag·dt) each step.
  EXPECT_NEAR(rb->Velocity().z, 10.0f * std::pow(1.0f / 1.02f, 50.0f), 0.05f);
  EXPECT_NEAR(go->transform.Position().y, 5.0f, 1e-4f);
}

TEST_F(RigidbodyTest, MoreTouchingPairsThanThePhysicsPoolsHoldAllCollide) {
  // 400 crates in a grid, each resting on the ground and pressing its neighbours: well over a
  // thousand touching pairs, more than the contact pools hold, so most come from the heap.
  Ground();
  std::vector<GameObject*> crates;
  for (int x = 0; x < 20; ++x) {
    for (int z = 0; z < 20; ++z) {
      crates.push_back(Make("Crate", Vec3(float(x), 0.6f, float(z)), [](GameObject& o) {
        o.AddComponent<BoxCollider>();
        o.AddComponent<Rigidbody>();
      }));
    }
  }
  Step(100);
  int resting = 0;
  for (GameObject* c : crates) {
    float y = c->transform.Position().y;
    if (y > 0.4f && y < 0.7f) ++resting;
  }
  EXPECT_EQ(resting, int(crates.size()));
  // Taken away and dropped again: the pairs' memory goes back and is used again.
  for (size_t i = 0; i < crates.size(); i += 2) W().Destroy(crates[i]);
  Step();
  for (size_t i = 1; i < crates.size(); i += 2) crates[i]->transform.SetPosition(crates[i]->transform.Position() + Vec3(0, 2, 0));
  Step(150);
  for (size_t i = 1; i < crates.size(); i += 2) EXPECT_NEAR(crates[i]->transform.Position().y, 0.5f, 0.1f) << i;
}

}  // namespace
}  // namespace physics_test
