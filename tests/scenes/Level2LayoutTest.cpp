// The chapter-2 grounds as built from content/: every object the game looks up by name, the
// ways on foot to everything both escapes need, the adversaries' rounds, the stand's platform
// that only the mended ladder reaches, the gap that cuts the bridge, and the water volumes that
// catch a fall anywhere into the river.
#include "engine/core/GameObject.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::NavMesh;
using engine::NavMeshHit;
using engine::NavMeshPath;
using engine::Physics;
using engine::RaycastHit;
using engine::Vec3;
using testing_support::GameContent;
using testing_support::TestWorld;

class Level2LayoutTest : public ::testing::Test {
 protected:
  // One load for the whole suite: the level with its navmesh bake is big. No frame runs: the
  // level is inspected as authored, before its start hides the mended ladder and the board.
  static void SetUpTestSuite() {
    world = std::make_unique<TestWorld>(GameContent());
    world->GetContent().SetErrorSink(&problems);
    loaded = (*world)->LoadSceneNow("level2");
    world->GetContent().SetErrorSink(nullptr);
  }
  static void TearDownTestSuite() { world.reset(); }

  void SetUp() override { ASSERT_TRUE(loaded) << "scenes/level2.json did not load"; }

  static engine::World& W() { return world->World(); }

  static GameObject* Named(const std::string& name) {
    GameObject* obj = W().FindIncludingInactive(name);
    EXPECT_NE(obj, nullptr) << "no object named " << name;
    return obj;
  }
  static Vec3 PositionOf(const std::string& name) {
    GameObject* obj = Named(name);
    return obj ? obj->transform.Position() : Vec3(NAN);
  }

  // A navmesh path from the object `from` to the object `to` (each to its nearest navmesh point).
  static NavMeshPath PathBetween(const std::string& from, const std::string& to) {
    NavMeshPath path;
    NavMesh::CalculatePath(W(), PositionOf(from), PositionOf(to), path);
    return path;
  }

  static bool IsFallVolume(const RaycastHit& hit) {
    return hit.gameObject && hit.gameObject->Name().rfind("Fall", 0) == 0 && hit.collider && hit.collider->isTrigger;
  }

  static std::unique_ptr<TestWorld> world;
  static bool loaded;
  static engine::ContentErrors problems;
};

std::unique_ptr<TestWorld> Level2LayoutTest::world;
bool Level2LayoutTest::loaded = false;
engine::ContentErrors Level2LayoutTest::problems;

TEST_F(Level2LayoutTest, LoadsWithoutContentProblems) {
  for (const engine::ContentError& e : problems) ADD_FAILURE() << e.ToString();
}

TEST_F(Level2LayoutTest, EveryNamedObjectExistsOnce) {
  const char* names[] = {
      "SpawnPoint", "FPSController", "Canvas", "PanelBlock", "PromoSphere", "GrandMA", "GrandPA",
      "PosGrandPA", "DogGrandPa", "campfireStones", "treeStump1", "Stairs758", "treeStump2",
      "DogPos0", "DogPos1", "DogPos2", "DogPos3", "doorKeyDark", "Gate", "CodeDoorGreen", "RedCabel",
      "LadderBroken", "ladderLong811u82", "MeatBig", "BoardedWindow", "Canoe", "Bollard",
      "BridgeGap", "set_wood", "GapEdgeSouth", "BridgeFinish", "CampAlarm", "Moonlight",
      "gm_KeyDark", "gm_KeyGreen", "gm_KeyRed", "gm_keycar", "gm_tabcode", "gm_Pistol", "gm_Saw",
      "gm_screwdriver", "gm_knife", "gm_wrench01", "gm_kusachki", "gm_axe", "gm_crowbar",
      "gm_molotok", "gm_canoe_paddle", "gm_map", "gm_meat", "gm_wood", "gm_wheel1", "gm_wheel2",
      "gm_jerrycan", "Gvozi",
  };
  std::vector<GameObject*> all = W().AllObjects();
  for (const char* name : names) {
    int count = 0;
    for (GameObject* obj : all) count += obj->Name() == name;
    EXPECT_EQ(count, 1) << name;
  }
}

// Both escapes, step by step from where the player wakes: every place a step is taken lies on
// the navmesh the player's walk follows, and a path reaches it. (The shed door and the gate
// are not part of the navmesh: they only stop bodies.)
TEST_F(Level2LayoutTest, EveryPlaceTheEscapesNeedIsReachableOnFootFromTheSpawnPoint) {
  std::vector<std::string> places = {
      "gm_knife", "MeatBig", "Gvozi", "gm_molotok", "LadderBroken", "LadderFoot", "doorKeyDark",
      "gm_canoe_paddle", "Bollard", "RedCabel", "gm_Saw", "BoardedWindow", "gm_wood", "Gate",
      "GapEdgeSouth",
  };
  // Wherever the level start puts the wire cutters.
  for (GameObject* spot : W().FindGameObjectsWithTag("Kusachki")) places.push_back(spot->Name());
  for (const std::string& place : places) {
    SCOPED_TRACE(place);
    NavMeshHit near;
    ASSERT_TRUE(NavMesh::SamplePosition(W(), PositionOf(place), 2.5f, near));
    EXPECT_EQ(PathBetween("SpawnPoint", place).status, NavMeshPath::Status::Complete);
  }
}

TEST_F(Level2LayoutTest, EveryAdversaryReachesEachPointOfItsRound) {
  struct Round {
    const char* who;
    std::vector<const char*> points;
  };
  const Round rounds[] = {
      {"GrandMA", {"campfireStones", "treeStump1", "Stairs758", "treeStump2"}},
      {"DogGrandPa", {"DogPos0", "DogPos1", "DogPos2", "DogPos3", "GrandPA"}},
      {"GrandPA", {"PosGrandPA", "CampAlarm", "DogMarker"}},
  };
  for (const Round& r : rounds) {
    for (const char* point : r.points) {
      SCOPED_TRACE(std::string(r.who) + " to " + point);
      EXPECT_EQ(PathBetween(r.who, point).status, NavMeshPath::Status::Complete);
    }
  }
}

// The dark key lies on the hunting stand's platform, 3 m up: no way on foot leads up there
// (nobody follows the player), and the mended ladder's slope runs from the ground to the deck.
TEST_F(Level2LayoutTest, OnlyTheMendedLadderLeadsUpToTheDarkKey) {
  EXPECT_NE(PathBetween("LadderFoot", "gm_KeyDark").status, NavMeshPath::Status::Complete);
  RaycastHit deck;
  ASSERT_TRUE(Physics::Raycast(PositionOf("gm_KeyDark") + Vec3(0, 0.5f, 0), Vec3(0, -1, 0), deck, 2.0f));
  // Down the ramp's middle line: its lowest point meets the ground, its highest the deck.
  RaycastHit atLow, atHigh, ground;
  ASSERT_TRUE(Physics::Raycast(PositionOf("Step01") + Vec3(0, 1, 0), Vec3(0, -1, 0), atLow, 3.0f));
  ASSERT_TRUE(Physics::Raycast(PositionOf("Step09") + Vec3(-0.5f, 1, 0), Vec3(0, -1, 0), atHigh, 3.0f));
  EXPECT_EQ(atLow.gameObject->Name(), "Ramp");
  EXPECT_EQ(atHigh.gameObject->Name(), "Ramp");
  ASSERT_TRUE(Physics::Raycast(PositionOf("LadderFoot") + Vec3(0, 2, 0), Vec3(0, -1, 0), ground, 5.0f));
  EXPECT_LT(std::abs(atLow.point.y - ground.point.y), 0.3f);  // a step the player takes
  EXPECT_LT(std::abs(atHigh.point.y - deck.point.y), 0.3f);
}

// The gap in the deck parts the navmesh (the laid board is not part of it): from its south
// edge no path reaches the far bank, from the north span one does. Straight down through the
// gap the first thing met is the water volume under the bridge.
TEST_F(Level2LayoutTest, TheGapCutsTheBridgeAndDropsIntoTheWaterVolume) {
  EXPECT_NE(PathBetween("GapEdgeSouth", "BridgeFinish").status, NavMeshPath::Status::Complete);
  NavMeshPath north;
  const Vec3 northSpan = PositionOf("BridgeGap") + Vec3(0, 0, 3.0f);
  NavMesh::CalculatePath(W(), northSpan, PositionOf("BridgeFinish"), north);
  EXPECT_EQ(north.status, NavMeshPath::Status::Complete);
  for (const RaycastHit& hit : Physics::RaycastAll(PositionOf("BridgeGap") + Vec3(0, 1, 0), Vec3(0, -1, 0), 10.0f)) {
    const std::string& name = hit.gameObject->Name();
    if (name == "BridgeGap" || name == "set_wood" || hit.gameObject->transform.Parent() == &Named("set_wood")->transform) continue;
    EXPECT_TRUE(IsFallVolume(hit)) << "first met under the gap: " << name;
    break;
  }
}

// Anywhere along the river, a body going down into the water meets a fall volume before the
// river bed: from the grounds' west fence past the bridge to the east field's end. (Where the
// boat or a jetty pile stands in the way there is something to stand on instead.)
TEST_F(Level2LayoutTest, AFallIntoTheRiverAnywhereIsCaught) {
  // The river's middle line (x, z), as the ground shapes it.
  const std::vector<std::pair<float, float>> line = {{-70, 48}, {60, 48}, {95, 52}, {125, 56}};
  for (float x = -62; x <= 100; x += 3) {
    float z = 0;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
      if (x < line[i].first || x > line[i + 1].first) continue;
      const float t = (x - line[i].first) / (line[i + 1].first - line[i].first);
      z = line[i].second + t * (line[i + 1].second - line[i].second);
    }
    for (float across : {-4.0f, 0.0f, 4.0f}) {
      SCOPED_TRACE("x " + std::to_string(x) + " z " + std::to_string(z + across));
      const GameObject* met = nullptr;  // the fall volume, or what stands in the way
      for (const RaycastHit& hit : Physics::RaycastAll(Vec3(x, -0.5f, z + across), Vec3(0, -1, 0), 5.0f)) {
        if (IsFallVolume(hit) || !hit.collider->isTrigger) {
          met = hit.gameObject;
          break;
        }
      }
      ASSERT_NE(met, nullptr);
      EXPECT_NE(met->Name(), "Ground") << "the river bed, with no fall volume above it";
    }
  }
}

}  // namespace
