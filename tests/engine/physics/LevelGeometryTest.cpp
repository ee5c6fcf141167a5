// Level geometry in numbers: colliders that never move on their own stay out of Bullet's
// per-step walks, and colliders are synced only when a field or their placement changed.
// Whatever the bookkeeping, every query must see the world as it is now.
#include "engine/content/LoadContext.h"
#include "engine/core/TypeInfo.h"
#include "tests/engine/physics/PhysicsTestSupport.h"
#include "tests/support/ScriptPlay.h"

#include <functional>
#include <string>

using namespace engine;

namespace physics_test {
namespace {

class LevelGeometryTest : public PhysicsTest {
 protected:
  // A 30 × 30 lattice of pillars 3 m apart, some marked static, some not, on the ground.
  void Pillars() {
    Ground();
    for (int x = 0; x < 30; ++x) {
      for (int z = 0; z < 30; ++z) {
        std::string name = "Pillar" + std::to_string(x) + "_" + std::to_string(z);
        Make(name, Vec3(x * 3.0f - 45.0f, 1.0f, z * 3.0f + 3.0f), [&](GameObject& go) {
          go.SetStatic((x + z) % 2 == 0);
          go.AddComponent<BoxCollider>()->size = Vec3(1, 2, 1);
        });
      }
    }
    Step();
  }
  // What a ray from `origin` along +z hits first, or "".
  static std::string RayAhead(const Vec3& origin) {
    RaycastHit hit;
    return Physics::Raycast(origin, vec3::forward, hit) ? hit.gameObject->Name() : "";
  }
  static std::string SweepAhead(const Vec3& origin) {
    RaycastHit hit;
    return Physics::SphereCast(origin, 0.3f, vec3::forward, hit) ? hit.gameObject->Name() : "";
  }
};

TEST_F(LevelGeometryTest, AmongHundredsOfPillarsRaysSweepsAndOverlapsNameTheRightOne) {
  Pillars();
  // Down the column x = 7 (-24 m): the first pillar, whether marked static or not.
  EXPECT_EQ(RayAhead(Vec3(-24, 1, 0)), "Pillar7_0");
  EXPECT_EQ(SweepAhead(Vec3(-24, 1, 0)), "Pillar7_0");
  EXPECT_EQ(RayAhead(Vec3(-21, 1, 0)), "Pillar8_0");
  // From between two rows of a column, the next one.
  EXPECT_EQ(RayAhead(Vec3(-24, 1, 19.5f)), "Pillar7_6");
  EXPECT_EQ(SweepAhead(Vec3(-24, 1, 19.5f)), "Pillar7_6");
  std::vector<Collider*> touching = Physics::OverlapSphere(Vec3(-24, 1, 21), 0.2f);
  ASSERT_EQ(touching.size(), 1u);
  EXPECT_EQ(touching[0]->GetGameObject().Name(), "Pillar7_6");
  // Between the columns nothing stands.
  EXPECT_EQ(RayAhead(Vec3(-22.5f, 1, 0)), "");
}

// Whatever happens to the pillar in front, the next query sees it: at once (no step in
// between, the same frame), or for a field written by code, from the next step.
TEST_F(LevelGeometryTest, APillarMovedSwitchedOffResizedOrDestroyedIsSeenByTheNextQuery) {
  struct Case {
    const char* what;
    int x;  // column: even rows of even columns are marked static, odd ones are not
    std::function<void(GameObject&, World&)> change;
    const char* ahead;  // then first hit from in front of row 0
    const char* sweep;
    bool byCode = false;  // a field written by code: seen from the next step
  };
  const Case cases[] = {
      {"moved aside (static)", 6, [](GameObject& p, World&) { p.transform.SetPosition(Vec3(0, 1, -30)); },
       "Pillar6_1", "Pillar6_1"},
      {"moved aside (not static)", 7, [](GameObject& p, World&) { p.transform.SetPosition(Vec3(0, 1, -30)); },
       "Pillar7_1", "Pillar7_1"},
      {"switched off (static)", 6, [](GameObject& p, World&) { p.SetActive(false); }, "Pillar6_1", "Pillar6_1"},
      {"collider disabled (not static)", 7,
       [](GameObject& p, World&) { p.GetComponent<BoxCollider>()->SetEnabled(false); }, "Pillar7_1", "Pillar7_1"},
      {"made low (not static)", 7, [](GameObject& p, World&) { p.GetComponent<BoxCollider>()->size = Vec3(1, 0.2f, 1); },
       "Pillar7_1", "Pillar7_1", true},
      {"made a trigger (not static)", 7, [](GameObject& p, World&) { p.GetComponent<BoxCollider>()->isTrigger = true; },
       "Pillar7_0", "Pillar7_1", true},  // rays hit triggers, this sweep ignores them
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Pillars();
    Vec3 from(c.x * 3.0f - 45.0f, 1.5f, 0);
    std::string front = "Pillar" + std::to_string(c.x) + "_0";
    ASSERT_EQ(RayAhead(from), front);
    c.change(*W().Find(front), W());
    if (c.byCode) Step();
    EXPECT_EQ(RayAhead(from), c.ahead);
    RaycastHit hit;
    bool swept = Physics::SphereCast(from, 0.3f, vec3::forward, hit, kInfinity, kDefaultRaycastLayers,
                                     QueryTriggers::Ignore);
    EXPECT_EQ(swept ? hit.gameObject->Name() : "", c.sweep);
    ASSERT_TRUE(W().LoadSceneNow("empty"));
  }
  // Destroyed: gone at the end of the frame, so at the next step.
  Pillars();
  W().Destroy(W().Find("Pillar6_0"));
  Step();
  EXPECT_EQ(RayAhead(Vec3(-27, 1, 0)), "Pillar6_1");
}

TEST_F(LevelGeometryTest, TriggersAmongThePillarsHearABodyPassingThroughOnce) {
  Pillars();
  GameObject* gate = Make("Gate", Vec3(-22.5f, 1, 10), [&](GameObject& go) {
    go.SetStatic(true);
    auto* box = go.AddComponent<BoxCollider>();
    box->size = Vec3(2, 2, 1);
    box->isTrigger = true;
    go.AddComponent<EventRecorder>()->journal = &journal;
  });
  ASSERT_TRUE(gate->GetComponent<BoxCollider>()->InPhysicsWorld());
  // A trigger not marked static, switched on later.
  GameObject* mat = Box("Mat", Vec3(-22.5f, 1, 20), Vec3(2, 2, 1));
  mat->AddComponent<EventRecorder>()->journal = &journal;
  GameObject* cart = Make("Cart", Vec3(-22.5f, 1, 5), [](GameObject& o) {
    o.AddComponent<SphereCollider>()->radius = 0.3f;
    o.AddComponent<Rigidbody>()->isKinematic = true;
  });
  Step();
  mat->GetComponent<BoxCollider>()->isTrigger = true;
  for (int i = 0; i < 100; ++i) {  // 10 m/s between the columns, 20 m in all
    cart->transform.SetPosition(cart->transform.Position() + Vec3(0, 0, 0.2f));
    Step();
  }
  EXPECT_EQ(journal, (std::vector<std::string>{"Gate:TriggerEnter:Cart", "Gate:TriggerExit:Cart",
                                               "Mat:TriggerEnter:Cart", "Mat:TriggerExit:Cart"}));
}

// A scene file or a script sets a field by name: the collider takes it at the next step,
// marked static or not, standing alone or part of a body.
TEST_F(LevelGeometryTest, FieldsSetByNameTakeEffectAtTheNextStep) {
  Ground(-5);
  Make("Door", Vec3(0, 0, 5), [](GameObject& go) { go.AddComponent<BoxCollider>(); });
  Make("Wall", Vec3(3, 0, 5), [](GameObject& go) {
    go.SetStatic(true);
    go.AddComponent<BoxCollider>();
  });
  Make("Crate", Vec3(6, 0, 5), [](GameObject& go) {
    go.AddComponent<BoxCollider>();
    go.AddComponent<Rigidbody>()->isKinematic = true;
  });
  Make("Ball", Vec3(9, 0, 5), [](GameObject& go) { go.AddComponent<SphereCollider>(); });
  Make("Post", Vec3(12, 0, 5), [](GameObject& go) { go.AddComponent<CapsuleCollider>(); });
  Step();
  auto distance = [](float x) {
    RaycastHit hit;
    return Physics::Raycast(Vec3(x, 0, 0), vec3::forward, hit) ? hit.distance : -1.0f;
  };
  for (float x : {0.0f, 3.0f, 6.0f, 9.0f, 12.0f}) EXPECT_NEAR(distance(x), 4.5f, 5e-3f) << x;
  // As a scene file (or the prefab loader) sets them.
  auto setByName = [&](const char* object, const char* field, const nlohmann::json& value) {
    Component* c = W().Find(object)->GetComponent<Collider>();
    ContentErrors errors;
    LoadContext ctx(W(), errors);
    std::string error;
    ASSERT_TRUE(c->Type()->FindField(field)->read(*c, value, ctx, error)) << error;
  };
  setByName("Door", "size", {1, 1, 3});
  setByName("Wall", "center", {0, 0, 1});
  setByName("Crate", "size", {1, 1, 5});
  // As a script does.
  testing_support::ScriptResult r = testing_support::PlayScript(W(), R"(
set Ball.SphereCollider.radius 1.5
set Post.CapsuleCollider.direction 2
frames 1
)", "fields.script", 0.02f, 100);
  ASSERT_EQ(r.exitCode, 0) << r.message;
  EXPECT_NEAR(distance(0), 3.5f, 5e-3f);
  EXPECT_NEAR(distance(3), 5.5f, 5e-3f);
  EXPECT_NEAR(distance(6), 2.5f, 5e-3f);
  EXPECT_NEAR(distance(9), 3.5f, 5e-3f);
  EXPECT_NEAR(distance(12), 4.0f, 5e-3f);  // 2 m long along z now
}

}  // namespace
}  // namespace physics_test
