// What rays, sphere casts and overlaps hit.
#include "tests/engine/physics/PhysicsTestSupport.h"

#include <functional>

using namespace engine;

namespace physics_test {
namespace {

using RaycastTest = PhysicsTest;

// Lines up colliders in front of a query and checks which one it reports, and how far away. Most
// expected distances are the collider's centre less half its depth. Placement, layer and active
// state count at once, while a field written by code needs a Step first. Here the boxes are made
// out of order, so the results must be sorted by distance and not by creation.
TEST_F(RaycastTest, TheNearestOfSeveralCollidersIsHitWithPointNormalAndObject) {
  Box("Far", Vec3(0, 0, 15), Vec3(1));
  GameObject* nearBox = Box("Near", Vec3(0, 0, 5), Vec3(1));
  nearBox->SetTag("Marker");
  Box("Middle", Vec3(0, 0, 10), Vec3(1));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(0), vec3::forward, hit));
  EXPECT_EQ(hit.gameObject, nearBox);
  EXPECT_EQ(hit.collider, nearBox->GetComponent<BoxCollider>());
  EXPECT_EQ(hit.Tag(), "Marker");
  // The box at z = 5 is 1 m deep, so its near face is at 4.5; the normal points back towards the
  // ray.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);

  std::vector<RaycastHit> all = Physics::RaycastAll(Vec3(0), vec3::forward);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].gameObject->Name(), "Near");
  EXPECT_EQ(all[1].gameObject->Name(), "Middle");
  EXPECT_EQ(all[2].gameObject->Name(), "Far");
  EXPECT_NEAR(all[2].distance, 14.5f, 1e-3f);
}

TEST_F(RaycastTest, ARaySkipsEveryShapeItStartsInside) {
  // Each shape is big enough to hold the origin although its centre lies 0.2 m ahead; the 2 m box,
  // for one, reaches from z = -0.8 to 1.2.
  struct Case {
    const char* name;
    std::function<void(GameObject&)> add;
  } cases[] = {
      {"box", [](GameObject& go) { go.AddComponent<BoxCollider>()->size = Vec3(2); }},
      {"sphere", [](GameObject& go) { go.AddComponent<SphereCollider>()->radius = 1; }},
      {"capsule", [](GameObject& go) { go.AddComponent<CapsuleCollider>()->radius = 0.8f; }},
      {"cylinder", [](GameObject& go) { go.AddComponent<CylinderCollider>()->radius = 0.8f; }},
      {"closed mesh", [](GameObject& go) { go.AddComponent<MeshCollider>()->mesh = "box"; }},
      {"character", [](GameObject& go) { go.AddComponent<CharacterController>(); }},
      {"scaled box", [](GameObject& go) {
         // The default box is 1 m, so it holds the origin either way; scaled it spans z = -1.3 to
         // 1.7, which tests the inside check under a scale.
         go.transform.SetLocalScale(Vec3(3, 1, 3));
         go.AddComponent<BoxCollider>();
       }},
  };
  GameObject* beyond = Box("Beyond", Vec3(0, 0, 6), Vec3(1));
  for (auto& c : cases) {
    GameObject* around = Make(c.name, Vec3(0, 0, 0.2f), c.add);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0), vec3::forward, hit)) << c.name;
    EXPECT_EQ(hit.gameObject, beyond) << c.name;
    // From outside the same shape is hit.
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 0, -5), vec3::forward, hit)) << c.name;
    EXPECT_EQ(hit.gameObject, around) << c.name;
    W().Destroy(around);
    // Destroy takes effect at the end of the frame; without this step the old shape would still
    // stand where the next one is made.
    Step();
  }
}

TEST_F(RaycastTest, TriggersAreHitUnlessTheQueryIgnoresThem) {
  Box("Wall", Vec3(0, 0, 10), Vec3(1));
  Box("Zone", Vec3(0, 0, 4), Vec3(1), true);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(0), vec3::forward, hit));
  EXPECT_EQ(hit.gameObject->Name(), "Zone");
  ASSERT_TRUE(Physics::Raycast(Vec3(0), vec3::forward, hit, kInfinity, kDefaultRaycastLayers, QueryTriggers::Ignore));
  EXPECT_EQ(hit.gameObject->Name(), "Wall");
}

TEST_F(RaycastTest, LayersOutsideTheMaskAndIgnoreRaycastByDefaultAreSkipped) {
  Box("Wall", Vec3(0, 0, 10), Vec3(1));
  GameObject* ghost = Box("Ghost", Vec3(0, 0, 4), Vec3(1));
  // The nearer a box, the fewer masks reach it: Ghost at 4, Pond at 7, Wall at 10. So each of the
  // three queries below must name a different one.
  ghost->SetLayer(Layer::IgnoreRaycast);
  GameObject* water = Box("Pond", Vec3(0, 0, 7), Vec3(1));
  water->SetLayer(Layer::Water);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(0), vec3::forward, hit));
  EXPECT_EQ(hit.gameObject->Name(), "Pond");
  ASSERT_TRUE(Physics::Raycast(Vec3(0), vec3::forward, hit, kInfinity, LayerBit(Layer::Default)));
  EXPECT_EQ(hit.gameObject->Name(), "Wall");
  // A mask that names the layer reaches it.
  ASSERT_TRUE(Physics::Raycast(Vec3(0), vec3::forward, hit, kInfinity, kAllLayers));
  EXPECT_EQ(hit.gameObject->Name(), "Ghost");
}

TEST_F(RaycastTest, AnEndlessRayReachesFarThingsAndALimitedOneStopsShort) {
  Box("FarAway", Vec3(0, 0, 2000), Vec3(10));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(0), vec3::forward, hit));
  // The near face is at 2000 - 5 = 1995, so a 1000 m ray falls short and a 1996 m ray gets there.
  EXPECT_NEAR(hit.distance, 1995.0f, 0.05f);
  EXPECT_FALSE(Physics::Raycast(Vec3(0), vec3::forward, 1000.0f));
  EXPECT_TRUE(Physics::Raycast(Vec3(0), vec3::forward, 1996.0f));
  EXPECT_FALSE(Physics::Raycast(Vec3(0), vec3::back));
}

TEST_F(RaycastTest, DisabledCollidersAndInactiveObjectsAreNeverHit) {
  GameObject* wall = Box("Wall", Vec3(0, 0, 10), Vec3(1));
  GameObject* door = Box("Door", Vec3(0, 0, 5), Vec3(1));
  RaycastHit hit;
  // No step follows any of these switches: the very next query has to see them.
  door->GetComponent<BoxCollider>()->SetEnabled(false);
  ASSERT_TRUE(Physics::Raycast(Vec3(0), vec3::forward, hit));
  EXPECT_EQ(hit.gameObject, wall);
  door->GetComponent<BoxCollider>()->SetEnabled(true);
  ASSERT_TRUE(Physics::Raycast(Vec3(0), vec3::forward, hit));
  EXPECT_EQ(hit.gameObject, door);
  door->SetActive(false);
  ASSERT_TRUE(Physics::Raycast(Vec3(0), vec3::forward, hit));
  EXPECT_EQ(hit.gameObject, wall);
  wall->SetActive(false);
  EXPECT_FALSE(Physics::Raycast(Vec3(0), vec3::forward, hit));
}

TEST_F(RaycastTest, CollidersFollowTheirTransformsScaleAndFields) {
  GameObject* box = Box("Box", Vec3(0, 0, 5), Vec3(1));
  RaycastHit hit;
  box->transform.SetPosition(Vec3(0, 0, 8));
  // Half of the scaled depth is 2 m, so the near face is at 8 - 2 = 6.
  box->transform.SetLocalScale(Vec3(1, 1, 4));  // 4 m deep now
  Step();
  ASSERT_TRUE(Physics::Raycast(Vec3(0), vec3::forward, hit));
  EXPECT_NEAR(hit.distance, 6.0f, 1e-3f);
  // The scale of 4 turns -0.5 into -2 m, and the face moves from 6 to 4.
  box->GetComponent<BoxCollider>()->center = Vec3(0, 0, -0.5f);  // local, so 2 m nearer
  Step();
  ASSERT_TRUE(Physics::Raycast(Vec3(0), vec3::forward, hit));
  EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
  // A child follows its parent.
  GameObject* child = Box("Child", Vec3(0), Vec3(1));
  // The child keeps its local numbers and takes on the parent's scale: with the parent at z = 20
  // its near face is at 20 - 2 = 18.
  child->transform.SetParent(&box->transform, false);
  child->transform.SetLocalPosition(Vec3(0, 3, 0));
  box->transform.SetPosition(Vec3(0, 0, 20));
  Step();
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 3, 0), vec3::forward, hit));
  EXPECT_EQ(hit.gameObject, child);
  EXPECT_NEAR(hit.point.z, 18.0f, 1e-3f);  // the child's box is scaled by its parent's 4 in z
}

// Colliders marked static are looked at only when their transform tells of a change: moved
// by hand, through a parent, twice between steps with a read in between, gone while moved.
TEST_F(RaycastTest, CollidersMarkedStaticAreSeenWhereverSomethingMovesThem) {
  auto staticBox = [&](const char* name, Vec3 at) {
    return Make(name, at, [](GameObject& go) {
      // Marked before the collider is added and the object activated, so it joins the physics
      // world as static from the start.
      go.SetStatic(true);
      go.AddComponent<BoxCollider>();
    });
  };
  GameObject* shelf = W().CreateObject("Shelf");
  GameObject* box = staticBox("Box", Vec3(0, 0, 5));
  Step();
  auto distanceAhead = [](float height = 0) {
    RaycastHit hit;
    // A miss gives -1, which no expected distance can match.
    return Physics::Raycast(Vec3(0, height, 0), vec3::forward, hit) ? hit.distance : -1.0f;
  };
  EXPECT_NEAR(distanceAhead(), 4.5f, 1e-3f);
  box->transform.SetPosition(Vec3(0, 0, 8));
  Step();
  EXPECT_NEAR(distanceAhead(), 7.5f, 1e-3f);

  // The box keeps its world place at z = 8 under a shelf at 0; moving the shelf to 4 carries it to
  // 12, so the face is at 11.5.
  box->transform.SetParent(&shelf->transform, true);
  shelf->transform.SetPosition(Vec3(0, 0, 4));
  Step();
  EXPECT_NEAR(distanceAhead(), 11.5f, 1e-3f);

  box->transform.SetPosition(Vec3(0, 0, 6));
  (void)box->transform.Position();  // someone reads it between the two moves
  // At world z = 6 under a shelf at 4 the box is 2 m ahead of it; with the shelf at 1 it ends at
  // 3, and its face at 2.5. Missing this second move would leave 5.5.
  shelf->transform.SetPosition(Vec3(0, 0, 1));
  Step();
  EXPECT_NEAR(distanceAhead(), 2.5f, 1e-3f);

  // Two in one spot, one moved away and the other destroyed while its move is pending.
  GameObject* upper = staticBox("Upper", Vec3(0, 2, 5));
  GameObject* lower = staticBox("Lower", Vec3(0, 2, 6));
  Step();
  upper->transform.SetPosition(Vec3(0, 2, 9));
  lower->transform.SetPosition(Vec3(0, 2, 7));
  W().Destroy(lower);
  Step();
  // Upper's face is at 9 - 0.5 = 8.5. A distance of 6.5 would mean that the destroyed box is still
  // there, at the place it was moved to.
  EXPECT_NEAR(distanceAhead(2), 8.5f, 1e-3f);
}

TEST_F(RaycastTest, MeshCollidersAreHitOnTheirOuterSideOnly) {
  GameObject* floor = Make("Floor", Vec3(0), [](GameObject& go) {
    go.transform.SetLocalScale(Vec3(10, 1, 10));
    go.AddComponent<MeshCollider>()->mesh = "plane";
  });
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(2, 5, 2), vec3::down, hit));
  EXPECT_EQ(hit.gameObject, floor);
  EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
  // From below the ray meets the back of the plane and passes through.
  EXPECT_FALSE(Physics::Raycast(Vec3(2, -5, 2), vec3::up));
  EXPECT_FALSE(Physics::Raycast(Vec3(7, 5, 2), vec3::down));  // beyond its 10 m
}

TEST_F(RaycastTest, SphereCastsStopAtTheSurfaceAndSkipWhatTheyStartIn) {
  Box("Wall", Vec3(0, 0, 10), Vec3(4, 4, 1));
  Box("Pillar", Vec3(1.2f, 0, 5), Vec3(0.5f));
  // Surrounds the start of every cast below, so each of them has to skip it.
  Sphere("Around", Vec3(0), 1.0f);
  Box("Zone", Vec3(0, 0, 3), Vec3(2), true);
  RaycastHit hit;
  // The pillar's edge is 0.95 from the axis: a 1 m sphere catches it, a thin ray passes.
  ASSERT_TRUE(Physics::SphereCast(Vec3(0), 1.0f, vec3::forward, hit, kInfinity, kDefaultRaycastLayers,
                                  QueryTriggers::Ignore));
  EXPECT_EQ(hit.gameObject->Name(), "Pillar");
  ASSERT_TRUE(Physics::SphereCast(Vec3(0), 0.5f, vec3::forward, hit, kInfinity, kDefaultRaycastLayers,
                                  QueryTriggers::Ignore));
  EXPECT_EQ(hit.gameObject->Name(), "Wall");
  // The distance is how far the sphere's centre travels: the wall's face at 9.5 less the radius of
  // 0.5. The hit point lies on the face itself.
  EXPECT_NEAR(hit.distance, 9.0f, 0.01f);
  EXPECT_NEAR(hit.point.z, 9.5f, 0.01f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 0.01f);
  ASSERT_TRUE(Physics::SphereCast(Vec3(0), 0.5f, vec3::forward, hit));
  EXPECT_EQ(hit.gameObject->Name(), "Zone");
  // The centre needs 9 m to reach the wall, so 8 m is too short.
  EXPECT_FALSE(Physics::SphereCast(Vec3(0), 0.5f, vec3::forward, hit, 8.0f, kDefaultRaycastLayers,
                                   QueryTriggers::Ignore));
}

// The player's ground test: a sphere from the middle of his capsule down, through his own
// capsule and what he carries, to the floor; without being told, what he carries is hit.
TEST_F(RaycastTest, ASphereCastPassesThroughTheCollidersItIsToldToIgnore) {
  Box("Floor", Vec3(0, -2.5f, 0), Vec3(10, 1, 10));
  GameObject* player = Make("Player", Vec3(0), [](GameObject& go) {
    auto* capsule = go.AddComponent<CharacterController>();
    capsule->height = 2;
    capsule->radius = 0.4f;
  });
  // Spans y = -1.3 to -1.1, below the capsule's bottom at -1 and clear of the sphere's start, so
  // the cast does not skip it as something it began in.
  GameObject* held = Box("Held", Vec3(0, -1.2f, 0), Vec3(0.2f));
  held->transform.SetParent(&player->transform, true);
  Step();
  RaycastHit hit;
  ASSERT_TRUE(Physics::SphereCast(Vec3(0), 0.4f, vec3::down, hit, 3.0f, kAllLayers, QueryTriggers::Ignore));
  EXPECT_EQ(hit.gameObject, held);
  // Passing the player also covers the colliders of his children, which is why Held had to be
  // parented to him.
  ASSERT_TRUE(Physics::SphereCast(Vec3(0), 0.4f, vec3::down, hit, 3.0f, kAllLayers, QueryTriggers::Ignore, player));
  EXPECT_EQ(hit.gameObject->Name(), "Floor");
  // The floor's top is at -2, and the sphere of 0.4 touches it after 1.6 m; the limit of 1.5 m
  // below stops just short.
  EXPECT_NEAR(hit.distance, 1.6f, 0.01f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 0.01f);
  EXPECT_FALSE(Physics::SphereCast(Vec3(0), 0.4f, vec3::down, hit, 1.5f, kAllLayers, QueryTriggers::Ignore, player));
}

TEST_F(RaycastTest, OverlapSphereFindsWhatTouchesIt) {
  // Its near face is at 1.4 - 0.5 = 0.9, just within the 1 m sphere, while Apart begins at 2.5.
  Box("Touching", Vec3(1.4f, 0, 0), Vec3(1));
  Sphere("Inside", Vec3(0), 0.2f, true);
  Box("Apart", Vec3(3, 0, 0), Vec3(1));
  std::vector<Collider*> found = Physics::OverlapSphere(Vec3(0), 1.0f);
  std::vector<std::string> names;
  for (Collider* c : found) names.push_back(c->GetGameObject().Name());
  // Sorted so that the test does not depend on the order in which the colliders are found.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Inside", "Touching"}));
  // Inside is a trigger, so ignoring triggers leaves Touching alone.
  EXPECT_EQ(Physics::OverlapSphere(Vec3(0), 1.0f, kAllLayers, QueryTriggers::Ignore).size(), 1u);
}

}  // namespace
}  // namespace physics_test
