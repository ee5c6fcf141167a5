// The character controller: ground, walls, steps, slopes, ledges, teleports, height changes
// and pushing things.
#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace engine;

namespace physics_test {
namespace {

class CharacterControllerTest : public PhysicsTest {
 protected:
  // A 1.8 m capsule of radius 0.4 whose object stands on its feet.
  GameObject* Player(const Vec3& feet) {
    return Make("Player", feet, [](GameObject& go) {
      auto* cc = go.AddComponent<CharacterController>();
      cc->height = 1.8f;
      cc->radius = 0.4f;
      cc->center = Vec3(0, 0.9f, 0);
    });
  }
  CharacterController& CC(GameObject* go) { return *go->GetComponent<CharacterController>(); }
  // Walks `steps` fixed steps at `speed` m/s along `direction` with gravity, as a player does.
  int Walk(GameObject* go, const Vec3& direction, float speed, int steps) {
    int flags = 0;
    for (int i = 0; i < steps; ++i) {
      fall = CC(go).IsGrounded() ? -1.0f : fall - 9.81f * 0.02f;
      Vec3 d = Normalized(direction) * speed * 0.02f;
      flags = CC(go).Move(Vec3(d.x, fall * 0.02f, d.z));
      Step();
    }
    return flags;
  }
  float fall = 0;
};

TEST_F(CharacterControllerTest, StandsOnFlatGroundTouchingBelowOnly) {
  Ground();
  GameObject* p = Player(Vec3(0, 0.5f, 0));
  int flags = Walk(p, vec3::forward, 0, 30);
  EXPECT_EQ(flags, CollisionBelow);
  EXPECT_TRUE(CC(p).IsGrounded());
  EXPECT_NEAR(p->transform.Position().y, 0.0f, 0.02f);
  flags = Walk(p, vec3::forward, 3.0f, 25);
  EXPECT_EQ(flags, CollisionBelow);
  EXPECT_NEAR(p->transform.Position().z, 1.5f, 0.03f);
  EXPECT_NEAR(CC(p).Velocity().z, 3.0f, 0.05f);
  EXPECT_NEAR(p->transform.Position().y, 0.0f, 0.02f);
}

TEST_F(CharacterControllerTest, SlidesAlongAWallItWalksInto) {
  Ground();
  Box("Wall", Vec3(0, 1.5f, 3), Vec3(20, 3, 0.2f));
  GameObject* p = Player(Vec3(0));
  // Diagonally at the wall: stopped in z, carried on in x.
  int flags = Walk(p, Vec3(1, 0, 1), 4.0f, 100);
  EXPECT_EQ(flags, CollisionBelow | CollisionSides);
  Vec3 at = p->transform.Position();
  EXPECT_NEAR(at.z, 3 - 0.1f - 0.4f, 0.02f);
  EXPECT_GT(at.x, 3.5f);
  EXPECT_NEAR(at.y, 0.0f, 0.02f);
}

TEST_F(CharacterControllerTest, ClimbsStepsUpToItsStepOffsetAndNoHigher) {
  struct Case {
    float step;
    bool climbs;
  } cases[] = {{0.25f, true}, {0.5f, false}};
  for (const Case& c : cases) {
    GameObject* ground = Ground();
    GameObject* step = Box("Step", Vec3(0, c.step / 2, 3), Vec3(4, c.step, 2));
    GameObject* p = Player(Vec3(0));
    Walk(p, vec3::forward, 3.0f, 50);  // 3 m: onto the middle of the step
    Vec3 at = p->transform.Position();
    if (c.climbs) {
      EXPECT_NEAR(at.y, c.step, 0.02f) << c.step;
      EXPECT_GT(at.z, 2.5f) << c.step;
    } else {
      EXPECT_NEAR(at.y, 0.0f, 0.02f) << c.step;
      EXPECT_NEAR(at.z, 2 - 0.4f, 0.05f) << c.step;
      EXPECT_TRUE(CC(p).Flags() & CollisionSides) << c.step;
    }
    for (GameObject* go : {ground, step, p}) W().Destroy(go);
    Step();
  }
}

TEST_F(CharacterControllerTest, WalksUpSlopesUpToItsLimit) {
  struct Case {
    float degrees;
    bool climbs;
  } cases[] = {{30.0f, true}, {60.0f, false}};
  for (const Case& c : cases) {
    GameObject* ground = Ground();
    // A long slab tilted up towards +z, its lower edge buried at z = 2.
    GameObject* ramp = Make("Ramp", Vec3(0), [&](GameObject& go) {
      go.AddComponent<BoxCollider>()->size = Vec3(4, 0.2f, 8);
      go.transform.SetRotation(Euler(-c.degrees, 0, 0));
      float a = c.degrees * kDeg2Rad;
      go.transform.SetPosition(Vec3(0, 4 * std::sin(a) - 0.1f * std::cos(a), 2 + 4 * std::cos(a)));
    });
    GameObject* p = Player(Vec3(0));
    Walk(p, vec3::forward, 3.0f, 120);
    float height = p->transform.Position().y;
    if (c.climbs) EXPECT_GT(height, 1.0f) << c.degrees;
    else EXPECT_LT(height, 0.35f) << c.degrees;
    for (GameObject* go : {ground, ramp, p}) W().Destroy(go);
    Step();
  }
}

TEST_F(CharacterControllerTest, WalkingOffALedgeIsAirborneUntilItLandsBelow) {
  Box("Ledge", Vec3(0, -0.5f, 0), Vec3(4, 1, 4));  // top at 0, edge at z = 2
  Box("Lower", Vec3(0, -2.5f, 0), Vec3(20, 1, 20));  // top at -2
  GameObject* p = Player(Vec3(0));
  Walk(p, vec3::forward, 0, 5);
  ASSERT_TRUE(CC(p).IsGrounded());
  bool wasAirborne = false;
  bool landed = false;
  for (int i = 0; i < 150 && !landed; ++i) {
    Walk(p, vec3::forward, 3.0f, 1);
    if (!CC(p).IsGrounded()) wasAirborne = true;
    else if (wasAirborne) landed = true;
  }
  EXPECT_TRUE(wasAirborne);
  EXPECT_TRUE(landed);
  EXPECT_EQ(CC(p).Flags() & CollisionBelow, CollisionBelow);
  EXPECT_NEAR(p->transform.Position().y, -2.0f, 0.03f);
}

TEST_F(CharacterControllerTest, WhileDisabledItNeitherCollidesNorIsHitSoSettingThePositionTeleports) {
  Ground();
  Box("Wall", Vec3(0, 1.5f, 2), Vec3(20, 3, 0.2f));
  GameObject* p = Player(Vec3(0));
  Walk(p, vec3::forward, 0, 3);
  CC(p).SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast(Vec3(0, 1, -5), vec3::forward, 4.8f));  // would reach its front at -0.4
  EXPECT_EQ(CC(p).Move(Vec3(0, 0, 1)), CollisionNone);
  EXPECT_FLOAT_EQ(p->transform.Position().z, 0.0f);
  p->transform.SetPosition(Vec3(0, 0, 5));  // through the wall
  CC(p).SetEnabled(true);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 1, 10), vec3::back, hit));
  EXPECT_EQ(hit.gameObject, p);
  EXPECT_NEAR(hit.point.z, 5.4f, 0.01f);
  Walk(p, vec3::back, 3.0f, 50);
  EXPECT_NEAR(p->transform.Position().z, 2.5f, 0.02f);  // stopped by the wall from the far side
}

TEST_F(CharacterControllerTest, ItsHeightCanChangeAtRunTime) {
  Ground();
  Box("Beam", Vec3(0, 1.5f, 3), Vec3(4, 1, 1));  // underside at 1.0
  GameObject* p = Player(Vec3(0));
  Walk(p, vec3::forward, 3.0f, 50);
  EXPECT_NEAR(p->transform.Position().z, 2.5f - 0.4f, 0.05f);  // 1.8 m does not fit under
  // Crouched to 0.8 about the same centre: it sinks to the ground and passes below.
  CC(p).height = 0.8f;
  Walk(p, vec3::forward, 3.0f, 60);
  EXPECT_GT(p->transform.Position().z, 4.0f);
  EXPECT_NEAR(p->transform.Position().y, -0.5f, 0.03f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(p->transform.Position() + Vec3(0, 3, 0), vec3::down, hit));
  EXPECT_NEAR(hit.point.y, 0.8f, 0.02f);  // the top of the shorter capsule
  // Standing up again: raised above its new height, then it lands.
  CC(p).height = 1.8f;
  CC(p).SetEnabled(false);
  p->transform.SetPosition(p->transform.Position() + Vec3(0, 0.5f, 0));
  CC(p).SetEnabled(true);
  Walk(p, vec3::forward, 0, 50);
  EXPECT_NEAR(p->transform.Position().y, 0.0f, 0.02f);
  EXPECT_TRUE(CC(p).IsGrounded());
}

// Pushes rigid bodies it walks into, as the first-person controller does.
class Pusher : public Behaviour {
 public:
  int hits = 0;
  void OnControllerColliderHit(const ControllerColliderHit& hit) override {
    ++hits;
    Rigidbody* body = hit.collider->AttachedRigidbody();
    if (!body || body->isKinematic) return;
    body->AddForceAtPosition(hit.controller->Velocity() * 0.1f, hit.point, ForceMode::Impulse);
  }
};

TEST_F(CharacterControllerTest, ControllerHitsReachItsBehavioursAndCanPushLooseBodies) {
  Ground();
  GameObject* crate = Make("Crate", Vec3(0, 0.25f, 2), [](GameObject& go) {
    go.AddComponent<BoxCollider>()->size = Vec3(0.5f);
    go.AddComponent<Rigidbody>()->mass = 0.5f;
  });
  Step(20);
  GameObject* p = Player(Vec3(0));
  auto* pusher = p->AddComponent<Pusher>();
  Walk(p, vec3::forward, 3.0f, 60);
  EXPECT_GT(pusher->hits, 0);
  EXPECT_GT(crate->transform.Position().z, 3.0f);
  EXPECT_GT(p->transform.Position().z, 1.5f);
}

TEST_F(CharacterControllerTest, ItsHitsAreCollisionEntersOnceForBothSides) {
  GameObject* ground = Ground();
  auto* groundEvents = ground->AddComponent<EventRecorder>();
  groundEvents->journal = &journal;
  GameObject* wall = Box("Wall", Vec3(0, 1.5f, 2), Vec3(20, 3, 0.2f));
  wall->AddComponent<EventRecorder>()->journal = &journal;
  GameObject* p = Player(Vec3(0, 0.2f, 0));
  p->AddComponent<EventRecorder>()->journal = &journal;
  Walk(p, vec3::forward, 3.0f, 60);
  auto count = [&](const std::string& e) { return int(std::count(journal.begin(), journal.end(), e)); };
  EXPECT_EQ(count("Ground:CollisionEnter:Player"), 1);
  EXPECT_EQ(count("Player:CollisionEnter:Ground"), 1);
  EXPECT_EQ(count("Wall:CollisionEnter:Player"), 1);
  EXPECT_EQ(count("Player:CollisionEnter:Wall"), 1);
  EXPECT_GT(count("Player:ControllerHit:Wall"), 10);  // every Move that touches it
}

}  // namespace
}  // namespace physics_test
