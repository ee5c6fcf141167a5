// Trigger enter/exit and collision enter, told to both objects.
#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace engine;

namespace physics_test {
namespace {

class ContactEventsTest : public PhysicsTest {
 protected:
  EventRecorder* Record(GameObject* go) {
    auto* r = go->AddComponent<EventRecorder>();
    r->journal = &journal;
    return r;
  }
  int Count(const std::string& entry) const { return int(std::count(journal.begin(), journal.end(), entry)); }

  // A kinematic body with a small sphere, moved by code along x.
  GameObject* Mover(float x) {
    return Make("Mover", Vec3(x, 0, 0), [](GameObject& go) {
      go.AddComponent<SphereCollider>()->radius = 0.25f;
      go.AddComponent<Rigidbody>()->isKinematic = true;
    });
  }
};

TEST_F(ContactEventsTest, AKinematicBodyPassingThroughATriggerEntersAndLeavesOnce) {
  GameObject* zone = Box("Zone", Vec3(0), Vec3(2), true);
  Record(zone);
  GameObject* mover = Mover(-4);
  Record(mover);
  for (int i = 0; i < 80; ++i) {
    mover->transform.SetPosition(Vec3(-4 + 0.1f * float(i), 0, 0));
    Step();
    if (i == 30) {  // x = -1.0: overlapping the zone (its sphere reaches to -0.75)
      EXPECT_EQ(Count("Zone:TriggerEnter:Mover"), 1);
      EXPECT_EQ(Count("Zone:TriggerExit:Mover"), 0);
    }
  }
  EXPECT_EQ(Count("Zone:TriggerEnter:Mover"), 1);
  EXPECT_EQ(Count("Zone:TriggerExit:Mover"), 1);
  EXPECT_EQ(Count("Mover:TriggerEnter:Zone"), 1);
  EXPECT_EQ(Count("Mover:TriggerExit:Zone"), 1);
  EXPECT_EQ(journal.size(), 4u);
}

TEST_F(ContactEventsTest, ATriggerOnlyHearsThingsThatHaveABodyOrAController) {
  GameObject* zone = Box("Zone", Vec3(0), Vec3(2), true);
  Record(zone);
  // A plain collider moved by code is static to physics: no events.
  GameObject* crate = Box("Crate", Vec3(-4, 0, 0), Vec3(0.5f));
  for (int i = 0; i <= 40; ++i) {
    crate->transform.SetPosition(Vec3(-4 + 0.1f * float(i), 0, 0));
    Step();
  }
  EXPECT_TRUE(journal.empty());
  W().Destroy(crate);
  // A character controller counts, and a trigger does not stop it.
  GameObject* walker = Make("Walker", Vec3(-3, 0, 0), [](GameObject& go) {
    auto* cc = go.AddComponent<CharacterController>();
    cc->height = 1.0f;
    cc->radius = 0.3f;
  });
  for (int i = 0; i < 30; ++i) {
    walker->GetComponent<CharacterController>()->Move(Vec3(0.1f, 0, 0));
    Step();
  }
  EXPECT_NEAR(walker->transform.Position().x, 0.0f, 0.01f);
  EXPECT_EQ(Count("Zone:TriggerEnter:Walker"), 1);
  EXPECT_EQ(Count("Zone:TriggerExit:Walker"), 0);
}

TEST_F(ContactEventsTest, DeactivatingOrDestroyingSomethingInsideATriggerGivesOneExit) {
  GameObject* zone = Box("Zone", Vec3(0), Vec3(2), true);
  Record(zone);
  GameObject* first = Mover(0);
  Step(2);
  ASSERT_EQ(Count("Zone:TriggerEnter:Mover"), 1);
  first->SetActive(false);
  EXPECT_EQ(Count("Zone:TriggerExit:Mover"), 1);  // at once, while the mover still exists
  Step(3);
  EXPECT_EQ(Count("Zone:TriggerExit:Mover"), 1);
  first->SetActive(true);
  Step();
  EXPECT_EQ(Count("Zone:TriggerEnter:Mover"), 2);
  W().Destroy(first);
  Step(3);
  EXPECT_EQ(Count("Zone:TriggerExit:Mover"), 2);
  EXPECT_EQ(journal.size(), 4u);
}

TEST_F(ContactEventsTest, AFallingBodyTellsBothSidesOfItsFirstContactOnly) {
  GameObject* ground = Ground();
  Record(ground);
  GameObject* box = Make("Box", Vec3(0, 2, 0), [](GameObject& go) {
    go.AddComponent<BoxCollider>()->size = Vec3(0.5f);
    go.AddComponent<Rigidbody>()->mass = 2.0f;
  });
  EventRecorder* boxEvents = Record(box);
  Step(100);
  EXPECT_EQ(Count("Ground:CollisionEnter:Box"), 1);
  EXPECT_EQ(Count("Box:CollisionEnter:Ground"), 1);
  EXPECT_NEAR(box->transform.Position().y, 0.25f, 0.03f);  // resting, written back
  // It hit the ground falling: the normal points up at the box, the relative velocity down.
  EXPECT_GT(boxEvents->lastCollision.normal.y, 0.9f);
  EXPECT_LT(boxEvents->lastCollision.relativeVelocity.y, -4.0f);
}

// A projectile far faster than its own size per step: 0.1 m across, 4 m per step.
TEST_F(ContactEventsTest, AFastBodyEntersAndLeavesAThinTriggerItCrossesWithinOneStep) {
  GameObject* zone = Box("Zone", Vec3(0), Vec3(0.1f, 2, 2), true);
  Record(zone);
  GameObject* wall = Box("Wall", Vec3(9, 0, 0), Vec3(0.1f, 2, 2));
  Record(wall);
  GameObject* bolt = Make("Bolt", Vec3(-2.5f, 0, 0), [](GameObject& go) {
    go.AddComponent<SphereCollider>()->radius = 0.05f;
    auto* body = go.AddComponent<Rigidbody>();
    body->mass = 0.1f;
    body->useGravity = false;
  });
  Record(bolt);
  bolt->GetComponent<Rigidbody>()->SetVelocity(Vec3(200, 0, 0));
  Step(1);
  // -2.5 to 1.5 in the step: never overlapping the zone at a step's end.
  ASSERT_GT(bolt->transform.Position().x, 1.0f);
  EXPECT_EQ(Count("Zone:TriggerEnter:Bolt"), 1);
  EXPECT_EQ(Count("Bolt:TriggerEnter:Zone"), 1);
  EXPECT_EQ(Count("Zone:TriggerExit:Bolt"), 0);
  Step(1);
  EXPECT_EQ(Count("Zone:TriggerExit:Bolt"), 1);
  EXPECT_EQ(Count("Bolt:TriggerExit:Zone"), 1);
  // On to the wall, which it meets instead of passing through at that speed.
  Step(20);
  EXPECT_LT(bolt->transform.Position().x, 9.0f);
  EXPECT_EQ(Count("Wall:CollisionEnter:Bolt"), 1);
  EXPECT_EQ(Count("Zone:TriggerEnter:Bolt"), 1);
}

// The sweep follows the path, not the box round it: a trigger beside the path stays silent.
TEST_F(ContactEventsTest, AFastBodyPassingBesideATriggerTouchesNothing) {
  GameObject* zone = Box("Zone", Vec3(1, 0, -1), Vec3(0.2f), true);
  Record(zone);
  GameObject* bolt = Make("Bolt", Vec3(-2, 0, -2), [](GameObject& go) {
    go.AddComponent<SphereCollider>()->radius = 0.05f;
    go.AddComponent<Rigidbody>()->useGravity = false;
  });
  Record(bolt);
  bolt->GetComponent<Rigidbody>()->SetVelocity(Vec3(150, 0, 150));  // (-2, -2) to (1, 1) a step
  Step(3);
  EXPECT_GT(bolt->transform.Position().x, 5.0f);
  EXPECT_TRUE(journal.empty());
}

// A handler that destroys what it touches, and deactivates itself.
class Vanisher : public Behaviour {
 public:
  void OnTriggerEnter(Collider& other) override {
    GetWorld().Destroy(&other.GetGameObject());
    GetGameObject().SetActive(false);
  }
};

TEST_F(ContactEventsTest, HandlersMayDestroyAndDeactivateWhileEventsAreDelivered) {
  GameObject* zone = Box("Zone", Vec3(0), Vec3(2), true);
  Record(zone);
  zone->AddComponent<Vanisher>();
  GameObject* a = Mover(0.2f);
  Record(a);
  GameObject* b = Mover(-0.2f);
  b->SetName("Other");
  Record(b);
  Step(3);
  EXPECT_FALSE(zone->ActiveSelf());
  EXPECT_EQ(W().Find("Mover"), nullptr);
  // The zone went inactive handling its first enter: nothing more is delivered to it, and the
  // movers' own enters, not yet delivered, are dropped rather than followed by exits.
  EXPECT_EQ(Count("Zone:TriggerEnter:Mover"), 1);
  EXPECT_EQ(journal.size(), 1u);
}

}  // namespace
}  // namespace physics_test
