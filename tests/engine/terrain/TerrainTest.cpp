// The terrain in a world: what rays and characters meet, what the navmesh bakes, objects set
// on the ground, scattered copies, bad shapes in a scene file, and scenes with terrains loaded
// one after another.
#include "engine/terrain/Terrain.h"

#include "engine/content/Content.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/terrain/Scatter.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::FixtureContent;
using testing_support::TestWorld;

namespace {

class TerrainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(w->LoadSceneNow("valley"));
    w.Run(1);
    ground = w->Find("Ground")->GetComponent<Terrain>();
    ASSERT_NE(ground, nullptr);
  }
  float GroundAt(float x, float z) {
    float y = NAN;
    EXPECT_TRUE(ground->HeightAt(x, z, y)) << x << ", " << z;
    return y;
  }
  Vec3 At(const char* name) { return w->Find(name)->transform.Position(); }

  TestWorld w{FixtureContent("outdoors")};
  Terrain* ground = nullptr;
};

TEST_F(TerrainTest, RaysMeetTheGroundWhereItsHeightsSay) {
  // Heights are above the terrain's position (y 1 here).
  EXPECT_NEAR(GroundAt(20, -15), 1.5f, 1e-5f);  // the yard
  EXPECT_NEAR(GroundAt(0, 12), -1.5f, 1e-5f);   // the river bed
  for (Vec2 p : {Vec2(-15, 5), Vec2(-21.3f, -2.7f), Vec2(0, 12), Vec2(3.3f, 15.6f), Vec2(35.5f, 27.2f), Vec2(7.7f, -8.1f)}) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(p.x, 30, p.y), vec3::down, hit)) << p.x << ", " << p.y;
    EXPECT_EQ(hit.gameObject->Name(), "Ground");
    EXPECT_NEAR(hit.point.y, GroundAt(p.x, p.y), 2e-3f) << p.x << ", " << p.y;
    EXPECT_GT(hit.normal.y, 0.3f);
  }
  // Sideways along the ground the hill stands in the way.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(-30, 2, 0), vec3::right, hit, 60.0f));
  EXPECT_LT(hit.point.x, -15.0f);
  float beyond;
  EXPECT_FALSE(ground->HeightAt(41, 0, beyond));
}

TEST_F(TerrainTest, ACharacterWalksUpTheHillAndStaysOnTheGround) {
  GameObject* hiker = w->CreateObject("Hiker");
  hiker->transform.SetPosition(Vec3(-30, GroundAt(-30, 5) + 0.05f, 5));
  auto* cc = hiker->AddComponent<CharacterController>();
  cc->height = 1.8f;
  cc->radius = 0.35f;
  cc->center = Vec3(0, 0.9f, 0);
  w.Run(2);
  float highest = -100;
  for (int frame = 0; frame < 240; ++frame) {  // 4 s at 4 m/s: over the hill's shoulder
    cc->SimpleMove(Vec3(4, 0, 0));
    w.Run(1);
    Vec3 p = hiker->transform.Position();
    highest = std::max(highest, p.y);
    ASSERT_GT(p.y, GroundAt(p.x, p.z) - 0.1f) << "sank into the ground at x " << p.x;
  }
  Vec3 end = hiker->transform.Position();
  EXPECT_GT(end.x, -16.0f);
  EXPECT_GT(highest, 2.7f);  // the hill's shoulder at z 5 is about 1.9 m above the terrain's y 1
  EXPECT_TRUE(cc->IsGrounded());
}

TEST_F(TerrainTest, TheNavmeshCoversTheGroundAndStopsAtTheRiverBanks) {
  auto* nav = w->GetSystem<NavMeshSystem>();
  ASSERT_TRUE(nav->HasNavMesh());
  // On the hill's flank the navmesh lies on the ground.
  NavMeshHit flank;
  ASSERT_TRUE(NavMesh::SamplePosition(w.World(), Vec3(-15, GroundAt(-15, -6), -6), 1.0f, flank));
  EXPECT_NEAR(flank.position.y, GroundAt(flank.position.x, flank.position.z), 0.25f);
  EXPECT_GT(flank.position.y, 2.2f);  // half way up the hill
  // West to east over or round the hill, but round the block set on its top.
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath(w.World(), At("West"), At("East"), path));
  for (const Vec3& c : path.corners) EXPECT_NEAR(c.y, GroundAt(c.x, c.z), 0.35f);
  NavMeshHit onBlock;
  EXPECT_FALSE(NavMesh::SamplePosition(w.World(), Vec3(-15, GroundAt(-15, 0), 0), 0.3f, onBlock));
  // The banks are too steep: no way down into the river bed and up the far side.
  EXPECT_FALSE(NavMesh::CalculatePath(w.World(), At("East"), At("North"), path));
  EXPECT_EQ(path.status, NavMeshPath::Status::Partial);
}

TEST_F(TerrainTest, PlacedObjectsStandOnTheGroundBeforeTheBake) {
  GameObject* block = w->Find("HillBlock");
  EXPECT_NEAR(block->transform.Position().y, GroundAt(-15, 0) + 0.5f, 1e-4f);
  // Agents are placed on the ground too, where the navmesh is.
  w.Run(30);
  EXPECT_NEAR(At("Walker").y, GroundAt(At("Walker").x, At("Walker").z), 0.3f);
}

TEST_F(TerrainTest, TheDrawnPiecesCoverTheGroundWithThePaintOnTop) {
  int ground = 0, paint = 0;
  size_t triangles = 0;
  for (Transform* child : w->Find("Ground")->transform.Children()) {
    auto* r = child->GetGameObject().GetComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    ASSERT_NE(r->sharedMesh, nullptr);
    if (r->color == Color{0.1f, 0.6f, 0.1f, 1}) {
      ++ground;
      triangles += r->sharedMesh->indices.size() / 3;
    } else {
      EXPECT_EQ(r->color, (Color{0.6f, 0.4f, 0.2f, 1}));
      ++paint;
    }
  }
  EXPECT_EQ(ground, 5 * 4);  // 80 × 60 cells in pieces of 16
  EXPECT_EQ(triangles, size_t(80 * 60 * 2));
  EXPECT_GE(paint, 1);
}

TEST_F(TerrainTest, ScatteredCopiesKeepTheirDistanceAndStayOutOfTheClearing) {
  std::vector<Vec3> posts;
  for (Transform* child : w->Find("Posts")->transform.Children()) {
    GameObject& post = child->GetGameObject();
    EXPECT_EQ(post.Name(), "Post");
    EXPECT_TRUE(post.IsStatic());
    posts.push_back(post.transform.Position());
  }
  ASSERT_GT(posts.size(), 20u);
  EXPECT_LE(posts.size(), 40u);
  for (size_t i = 0; i < posts.size(); ++i) {
    const Vec3& p = posts[i];
    EXPECT_NEAR(p.y, GroundAt(p.x, p.z), 1e-4f);
    EXPECT_TRUE(p.x >= -25 && p.x <= 5 && p.z >= -26 && p.z <= -14) << ToString(p);
    EXPECT_GE(glm::length(Vec2(p.x + 10, p.z + 20)), 4.0f) << "in the clearing: " << ToString(p);
    for (size_t j = i + 1; j < posts.size(); ++j) EXPECT_GE(glm::length(Vec2(p.x - posts[j].x, p.z - posts[j].z)), 2.0f);
  }
  // The same fields give the same places: load again.
  ASSERT_TRUE(w->LoadSceneNow("valley"));
  std::vector<Vec3> again;
  for (Transform* child : w->Find("Posts")->transform.Children()) again.push_back(child->GetGameObject().transform.Position());
  ASSERT_EQ(again.size(), posts.size());
  for (size_t i = 0; i < posts.size(); ++i) EXPECT_EQ(again[i], posts[i]);
  // And their colliders were in the bake: the navmesh has a hole at each post.
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition(w.World(), posts[0], 0.05f, hit));
}

TEST_F(TerrainTest, AnotherTerrainLoadedAfterThisOneCollidesWithItsOwnGround) {
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(w->LoadSceneNow(round % 2 ? "valley" : "meadow"));
    w.Run(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 30, 0), vec3::down, hit));
    // The meadow's mound is 1 m high at its middle; the valley is 1 m up there with no rise.
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f) << "round " << round;
    ASSERT_TRUE(Physics::Raycast(Vec3(-15, 30, 0), vec3::down, hit));
    if (round % 2) EXPECT_EQ(hit.gameObject->Name(), "HillBlock");
    else EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
  }
}

TEST(TerrainContent, BadShapesAreNamedAndTheGroundStaysFlat) {
  TestWorld w(FixtureContent("outdoors"));
  ContentErrors errors;
  w.GetContent().SetErrorSink(&errors);
  ASSERT_TRUE(w->LoadSceneNow("broken"));
  w.GetContent().SetErrorSink(nullptr);
  struct Case {
    const char* object;
    const char* words;
  } cases[] = {{"Odd", "unknown key \"colour\""}, {"Kindless", "kind"}, {"Pointless", "points"}};
  ASSERT_EQ(errors.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(errors[i].object, cases[i].object);
    EXPECT_EQ(errors[i].key, "Terrain.shapes");
    EXPECT_NE(errors[i].message.find(cases[i].words), std::string::npos) << errors[i].ToString();
    float y = NAN;
    EXPECT_TRUE(w->Find(cases[i].object)->GetComponent<Terrain>()->HeightAt(0, 0, y));
    EXPECT_FLOAT_EQ(y, 0.0f);
  }
}

}  // namespace
