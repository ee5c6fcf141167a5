// The chapter-1 house as built from content/: every object the game looks up by name, the item
// hiding places, the two floors, the ladder's climb, the doorways and the paths grandma and the
// player walk.
#include "engine/core/GameObject.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshGate.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Light.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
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

constexpr float kGround = 0.0f;
constexpr float kUpper = 4.2f;
constexpr float kWallHalf = 0.1f;  // walls are 0.2 m on the grid lines

struct Room {
  const char* name;
  float floorY;
  float x0, x1, z0, z1;  // grid lines (wall centres)
  float clearX, clearZ;  // a spot with nothing standing on it
};

// The agreed plan (team/LEVEL1.md).
const Room kRooms[] = {
    {"LivingRoom", kGround, -104, -88, -88, -78, -94.5f, -85.5f},
    {"Hall", kGround, -88, -80, -88, -78, -86.5f, -85.5f},
    {"Kitchen", kGround, -80, -72, -88, -78, -78.7f, -86.6f},
    {"Pantry", kGround, -104, -96, -95, -88, -100.0f, -89.5f},
    {"Storeroom", kGround, -96, -88, -95, -88, -92.0f, -90.0f},
    {"Corridor", kGround, -88, -80, -95, -88, -86.0f, -89.5f},
    {"GreenRoom", kGround, -80, -72, -95, -88, -78.0f, -89.5f},
    {"Workshop", kGround, -104, -88, -102, -95, -96.0f, -97.0f},
    {"RedRoom", kGround, -88, -80, -102, -95, -84.0f, -96.5f},
    {"BoilerRoom", kGround, -80, -72, -102, -95, -76.5f, -97.0f},
    {"Bedroom", kUpper, -104, -88, -88, -78, -100.0f, -82.5f},
    {"Landing", kUpper, -88, -80, -88, -78, -86.5f, -86.5f},
    {"EastRoom", kUpper, -80, -72, -88, -78, -75.0f, -80.0f},
    {"OldCoupleRoom", kUpper, -104, -96, -95, -88, -100.0f, -90.0f},
    {"Attic", kUpper, -96, -88, -95, -88, -91.5f, -91.5f},
    {"UpperCorridor", kUpper, -88, -80, -95, -88, -83.0f, -89.5f},
    {"Bathroom", kUpper, -80, -72, -95, -88, -77.0f, -92.0f},
    {"UpperSouth", kUpper, -104, -72, -102, -95, -92.0f, -98.0f},
};

const Room* RoomAt(const Vec3& p) {
  for (const Room& r : kRooms) {
    bool onFloor = p.y >= r.floorY - 0.05f && p.y < r.floorY + 4.0f;
    if (onFloor && p.x > r.x0 && p.x < r.x1 && p.z > r.z0 && p.z < r.z1) return &r;
  }
  return nullptr;
}

// Horizontal distance from `p` to the nearest inner wall face of its room.
float DistanceToWalls(const Room& r, const Vec3& p) {
  return std::min({p.x - (r.x0 + kWallHalf), (r.x1 - kWallHalf) - p.x, p.z - (r.z0 + kWallHalf),
                   (r.z1 - kWallHalf) - p.z});
}

bool IsUnder(const GameObject& obj, const std::string& ancestor) {
  for (auto* t = obj.transform.Parent(); t; t = t->Parent()) {
    if (t->GetGameObject().Name() == ancestor) return true;
  }
  return false;
}

class Level1LayoutTest : public ::testing::Test {
 protected:
  // One load for the whole suite: the level with its navmesh bake is big.
  static void SetUpTestSuite() {
    world = std::make_unique<TestWorld>(GameContent());
    world->GetContent().SetErrorSink(&problems);
    loaded = (*world)->LoadSceneNow("level1");
    world->GetContent().SetErrorSink(nullptr);
    // No frame runs: the level is inspected as authored, before its start removes the
    // block panel and the markers and moves the random items.
  }
  static void TearDownTestSuite() { world.reset(); }

  void SetUp() override { ASSERT_TRUE(loaded) << "scenes/level1.json did not load"; }

  static engine::World& W() { return world->World(); }

  // The object of that name; a failure (and null) when the level lacks it.
  static GameObject* Named(const std::string& name) {
    GameObject* obj = W().FindIncludingInactive(name);
    EXPECT_NE(obj, nullptr) << "no object named " << name;
    return obj;
  }
  static Vec3 PositionOf(const std::string& name) {
    GameObject* obj = Named(name);
    return obj ? obj->transform.Position() : Vec3(NAN);
  }

  // The first hit straight down from `from`, or a miss.
  static bool Down(const Vec3& from, float range, RaycastHit& hit) {
    return Physics::Raycast(from, Vec3(0, -1, 0), hit, range);
  }
  // The first solid thing straight down (trigger volumes let bodies through), leaving out
  // `hiddenAtStart`, an object the level start hides.
  static bool SolidDown(const Vec3& from, float range, RaycastHit& hit, const std::string& hiddenAtStart) {
    for (const RaycastHit& h : Physics::RaycastAll(from, Vec3(0, -1, 0), range, engine::kDefaultRaycastLayers,
                                                   engine::QueryTriggers::Ignore)) {
      if (h.gameObject->Name() == hiddenAtStart || IsUnder(*h.gameObject, hiddenAtStart)) continue;
      hit = h;
      return true;
    }
    return false;
  }

  // The doors that never open for adversaries (the code door, the front bars) keep their
  // paths out while shut; the player opens them. While one of these lives, every gate is open:
  // the navmesh then answers where the player can get.
  struct GatesOpen {
    GatesOpen() { SetAll(false); }
    ~GatesOpen() { SetAll(true); }
    static void SetAll(bool closed) {
      for (GameObject* obj : W().AllObjects()) {
        for (auto* gate : obj->GetComponents<engine::NavMeshGate>()) gate->SetClosed(closed);
      }
    }
  };

  static std::unique_ptr<TestWorld> world;
  static bool loaded;
  static engine::ContentErrors problems;
};

std::unique_ptr<TestWorld> Level1LayoutTest::world;
bool Level1LayoutTest::loaded = false;
engine::ContentErrors Level1LayoutTest::problems;

TEST_F(Level1LayoutTest, LoadsWithoutContentProblems) {
  for (const engine::ContentError& e : problems) ADD_FAILURE() << e.ToString();
}

TEST_F(Level1LayoutTest, EveryNamedObjectExistsOnce) {
  const char* names[] = {
      "SpawnPoint", "tp_ladder", "Canvas", "PanelBlock", "textcode", "gm_tabcode",
      "table45", "ChairMainRoom", "pumpkin371", "kitchenFridge", "sideTable_4",
      "gm_KeyGreen", "gm_KeyRed", "gm_screwdriver", "gm_kusachki", "gm_wheel1",
      "PosGrandPA", "KeypadSpot", "VentSpot", "HoleSpot", "SafeZoneSpot", "SafeSpot", "CameraPole",
      "ladder", "Car", "WheelSpot_FrontLeft", "WheelSpot_FrontRight", "Moonlight",
      "Doorway_LivingRoom_Hall", "Doorway_LivingRoom_Pantry", "Doorway_LivingRoom_Storeroom",
      "Doorway_Hall_Yard", "Doorway_Hall_Corridor", "Doorway_Hall_Kitchen", "Doorway_Storeroom_Workshop",
      "Doorway_Corridor_GreenRoom", "Doorway_Corridor_RedRoom", "Doorway_GreenRoom_BoilerRoom",
      "Doorway_Bedroom_Landing", "Doorway_Bedroom_OldCoupleRoom", "Doorway_Landing_EastRoom",
      "Doorway_Landing_UpperCorridor", "Doorway_UpperCorridor_Bathroom", "Doorway_UpperCorridor_UpperSouth",
      "Krishka", "Dver", "Dver2", "set_wood", "HoleBoard", "WallWeak", "RedCabel", "VentDuctInside",
      "HintCabinet", "HintCar", "HintFloorHole", "HintSafeZone", "SafeZonePanel",
  };
  std::vector<GameObject*> all = W().AllObjects();
  for (const char* name : names) {
    long count = std::count_if(all.begin(), all.end(), [&](GameObject* o) { return o->Name() == name; });
    EXPECT_EQ(count, 1) << name;
  }
}

TEST_F(Level1LayoutTest, InterfaceCanvasHoldsTheInputBlocker) {
  GameObject* canvas = Named("Canvas");
  GameObject* block = Named("PanelBlock");
  ASSERT_TRUE(canvas && block);
  ASSERT_NE(canvas->GetComponent<engine::Canvas>(), nullptr);
  EXPECT_EQ(block->transform.Parent(), &canvas->transform);
  auto* rect = block->GetComponent<engine::RectTransform>();
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->anchorMin, engine::Vec2(0, 0));
  EXPECT_EQ(rect->anchorMax, engine::Vec2(1, 1));
  auto* image = block->GetComponent<engine::Image>();
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(image->raycastTarget);
  EXPECT_FLOAT_EQ(image->color.a, 0.0f);
}

TEST_F(Level1LayoutTest, CodeNoteLiesOnTheDiningTable) {
  GameObject* note = Named("gm_tabcode");
  GameObject* text = Named("textcode");
  ASSERT_TRUE(note && text);
  auto* label = text->GetComponent<engine::TextMesh>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "0000");
  EXPECT_EQ(text->transform.Parent(), &note->transform);
  // Readable from above: the label faces down onto the paper, just over it.
  EXPECT_LT(text->transform.Forward().y, -0.99f);
  EXPECT_GT(text->transform.Position().y, note->transform.Position().y);
  Vec3 above = note->transform.Position() + Vec3(0, 0.5f, 0);
  RaycastHit hit;
  ASSERT_TRUE(Down(above, 1.0f, hit));
  EXPECT_EQ(hit.gameObject, note) << "the note is tappable from above";
  std::vector<RaycastHit> hits = Physics::RaycastAll(above, Vec3(0, -1, 0), 1.0f);
  bool onTable = std::any_of(hits.begin(), hits.end(), [](const RaycastHit& h) {
    return h.gameObject && h.gameObject->Name() == "table45";
  });
  EXPECT_TRUE(onTable);
}

TEST_F(Level1LayoutTest, RandomItemsHaveThreeToFiveReachableHidingPlaces) {
  GatesOpen playerCanOpenThem;
  struct Item {
    const char* item;
    const char* tag;
    std::vector<std::string> forbiddenRooms;  // behind a door that needs the item itself
  };
  const Item items[] = {
      {"gm_KeyGreen", "GreenKey", {"GreenRoom", "BoilerRoom"}},
      {"gm_KeyRed", "RedKey", {"RedRoom", "GreenRoom", "BoilerRoom"}},
      {"gm_screwdriver", "SpawnScrewdriver", {}},
      {"gm_kusachki", "Kusachki", {}},
      {"gm_wheel1", "SpawnWheel", {}},
  };
  Vec3 spawn = PositionOf("SpawnPoint");
  for (const Item& it : items) {
    SCOPED_TRACE(it.tag);
    std::vector<GameObject*> spots = W().FindGameObjectsWithTag(it.tag);
    EXPECT_GE(spots.size(), 3u);
    EXPECT_LE(spots.size(), 5u);
    GameObject* item = Named(it.item);
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->IsStatic());
    auto* tapTarget = item->GetComponent<engine::BoxCollider>();
    ASSERT_NE(tapTarget, nullptr);
    EXPECT_FALSE(tapTarget->isTrigger);
    bool itemOnASpot = false;
    for (GameObject* spot : spots) {
      Vec3 p = spot->transform.Position();
      SCOPED_TRACE(spot->Name());
      itemOnASpot = itemOnASpot || engine::Distance(p, item->transform.Position()) < 0.01f;
      const Room* room = RoomAt(p);
      ASSERT_NE(room, nullptr) << "outside the house";
      EXPECT_GE(DistanceToWalls(*room, p), 1.0f) << "too close to a wall of " << room->name;
      EXPECT_LE(p.y - room->floorY, 1.5f) << "out of reach";
      for (const std::string& forbidden : it.forbiddenRooms) EXPECT_NE(forbidden, room->name);
      // It lies on something: a surface at its own height right under it.
      std::vector<RaycastHit> hits = Physics::RaycastAll(p + Vec3(0, 0.6f, 0), Vec3(0, -1, 0), 1.2f);
      bool onSurface = std::any_of(hits.begin(), hits.end(), [&](const RaycastHit& h) {
        return std::fabs(h.point.y - p.y) < 0.03f && !IsUnder(*h.gameObject, "Items");
      });
      EXPECT_TRUE(onSurface) << "floats or is buried";
      // Someone walking from the bedroom gets next to it (the walkable floor is eroded by grandma's
      // radius, so the path's end is a little short of where a player can stand).
      NavMeshPath path;
      EXPECT_TRUE(NavMesh::CalculatePath(W(), spawn, Vec3(p.x, room->floorY, p.z), path));
      ASSERT_FALSE(path.corners.empty());
      Vec3 end = path.corners.back();
      EXPECT_LT(engine::Distance(Vec3(end.x, 0, end.z), Vec3(p.x, 0, p.z)), 1.5f);
      EXPECT_NEAR(end.y, room->floorY, 0.1f);
    }
    EXPECT_TRUE(itemOnASpot) << it.item << " is not on one of its hiding places";
  }
}

TEST_F(Level1LayoutTest, GroundAndUpperFloorsAtTheirHeights) {
  for (const Room& r : kRooms) {
    SCOPED_TRACE(r.name);
    RaycastHit hit;
    ASSERT_TRUE(Down(Vec3(r.clearX, r.floorY + 1.0f, r.clearZ), 1.5f, hit));
    EXPECT_NEAR(hit.point.y, r.floorY, 0.02f);
    EXPECT_TRUE(hit.gameObject->IsStatic());
  }
}

TEST_F(Level1LayoutTest, OpeningsInTheUpperFloor) {
  RaycastHit hit;
  // The hole in the east room: nothing solid until the kitchen floor once the laid board is
  // hidden (the level start hides it until the board is laid).
  Vec3 hole = PositionOf("HoleSpot");
  ASSERT_TRUE(SolidDown(hole + Vec3(0, 1.0f, 0), 6.0f, hit, "set_wood"));
  EXPECT_NEAR(hit.point.y, kGround, 0.02f);
  EXPECT_TRUE(IsUnder(*hit.gameObject, "Kitchen"));
  // The stair well: the stairs are the first thing under the landing's level.
  ASSERT_TRUE(Down(Vec3(-83.1f, 5.2f, -80.5f), 6.0f, hit));
  EXPECT_LT(hit.point.y, 1.0f);
  EXPECT_TRUE(IsUnder(*hit.gameObject, "Stairs"));
}

TEST_F(Level1LayoutTest, LadderClimbsFromTheStoreroomIntoTheAttic) {
  const Vec3 foot(-89.54f, 0.0f, -90.31f);
  const Room* storeroom = RoomAt(foot);
  ASSERT_NE(storeroom, nullptr);
  EXPECT_STREQ(storeroom->name, "Storeroom");
  EXPECT_LT(engine::Distance(PositionOf("ladder"), foot), 0.01f);
  // The climbing rig rises from y 2.2 to 6 there: the hatch leaves the way clear.
  EXPECT_FALSE(Physics::Raycast(Vec3(foot.x, 2.2f, foot.z), Vec3(0, 1, 0), 3.8f));
  // ...and it ends over the attic floor: tp_ladder is where the player's origin (the middle of
  // his capsule) goes, 0.9 m above the floor.
  Vec3 top = PositionOf("tp_ladder");
  EXPECT_NEAR(top.y, kUpper + 0.9f, 0.05f);
  const Room* attic = RoomAt(top);
  ASSERT_NE(attic, nullptr);
  EXPECT_STREQ(attic->name, "Attic");
  RaycastHit hit;
  ASSERT_TRUE(Down(top, 1.5f, hit));
  EXPECT_NEAR(hit.point.y, kUpper, 0.02f);
  EXPECT_GT(engine::Distance(Vec3(top.x, 0, top.z), Vec3(foot.x, 0, foot.z)), 1.5f) << "tp_ladder over the hatch";
}

// Doors come and go (they move, so they are not static and not in the navmesh): the opening
// itself must be free of the house's static geometry and framed by wall.
TEST_F(Level1LayoutTest, DoorwaysAreOpenAndDoorWide) {
  auto staticHit = [](const Vec3& from, const Vec3& direction, float range) {
    std::vector<RaycastHit> hits = Physics::RaycastAll(from, direction, range);
    return std::any_of(hits.begin(), hits.end(), [](const RaycastHit& h) { return h.gameObject->IsStatic(); });
  };
  int doorways = 0;
  for (GameObject* obj : W().AllObjects()) {
    if (obj->Name().rfind("Doorway_", 0) != 0) continue;
    ++doorways;
    SCOPED_TRACE(obj->Name());
    Vec3 centre = obj->transform.Position() + Vec3(0, 1.0f, 0);
    Vec3 through = obj->transform.Forward();
    Vec3 along = obj->transform.Right();
    bool arch = obj->Name() == "Doorway_LivingRoom_Hall";
    float half = arch ? 1.25f : 0.65f;
    // A body-wide band through the opening is clear; just past its edges there is wall.
    for (float side : {-half + 0.1f, 0.0f, half - 0.1f}) {
      EXPECT_FALSE(staticHit(centre + along * side - through * 0.6f, through, 1.2f)) << "blocked at " << side;
    }
    for (float side : {-half - 0.15f, half + 0.15f}) {
      EXPECT_TRUE(staticHit(centre + along * side - through * 0.6f, through, 1.2f)) << "no wall at " << side;
    }
  }
  EXPECT_EQ(doorways, 16);
}

TEST_F(Level1LayoutTest, GrandmaReachesEveryPatrolPointFromTheHall) {
  ASSERT_TRUE(NavMesh::Available(W()));
  const Vec3 hall(-86.0f, 0.0f, -84.0f);
  for (const char* name : {"table45", "ChairMainRoom", "pumpkin371", "kitchenFridge", "sideTable_4"}) {
    SCOPED_TRACE(name);
    Vec3 point = PositionOf(name);
    NavMeshHit near;
    ASSERT_TRUE(NavMesh::SamplePosition(W(), point, 1.5f, near));
    NavMeshPath path;
    EXPECT_TRUE(NavMesh::CalculatePath(W(), hall, near.position, path));
    EXPECT_EQ(path.status, NavMeshPath::Status::Complete);
  }
  NavMeshHit post;
  EXPECT_TRUE(NavMesh::SamplePosition(W(), PositionOf("PosGrandPA"), 0.3f, post));
}

TEST_F(Level1LayoutTest, GrandmaStaysOutOfTheWorkshopAndIndoorsWhileThoseDoorsAreShut) {
  const Vec3 hall(-86.0f, 0.0f, -84.0f);
  const Vec3 workshop(-96.0f, 0.0f, -97.0f);
  const Vec3 drive(-85.6f, 0.0f, -70.0f);
  for (const Vec3& target : {workshop, drive}) {
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::CalculatePath(W(), hall, target, path)) << target.x << ", " << target.z;
    GatesOpen opened;
    EXPECT_TRUE(NavMesh::CalculatePath(W(), hall, target, path)) << target.x << ", " << target.z;
  }
}

TEST_F(Level1LayoutTest, FromTheBedroomDownTheStairsToTheYard) {
  GatesOpen playerCanOpenThem;
  Vec3 spawn = PositionOf("SpawnPoint");
  const Vec3 drive(-85.6f, 0.0f, -70.0f);
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath(W(), spawn, drive, path));
  // Down the stairs: a straight flight, so the path crosses the hall's floor having come from 4.2.
  EXPECT_NEAR(path.corners.front().y, kUpper, 0.1f);
  EXPECT_NEAR(path.corners.back().y, kGround, 0.1f);
  EXPECT_GT(path.Length(), 25.0f);
  NavMeshHit front;
  ASSERT_TRUE(NavMesh::SamplePosition(W(), PositionOf("Doorway_Hall_Yard"), 0.5f, front));
}

TEST_F(Level1LayoutTest, EastRoomAndAtticAreOffTheWalkingPaths) {
  Vec3 spawn = PositionOf("SpawnPoint");
  for (const Vec3& target : {Vec3(-75.0f, kUpper, -80.0f), Vec3(-91.5f, kUpper, -91.5f)}) {
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::CalculatePath(W(), spawn, target, path)) << target.x << ", " << target.z;
  }
}

// --- Repairs, breakables and the volumes ------------------------------------------------------

// Where a player can stand nearest `spot`: the navmesh point under it (every door the player
// opens open), his origin 0.9 m above it.
bool StandingNear(engine::World& world, const Vec3& spot, float floorY, Vec3& origin) {
  NavMeshHit hit;
  if (!NavMesh::SamplePosition(world, Vec3(spot.x, floorY, spot.z), 2.0f, hit)) return false;
  origin = hit.position + Vec3(0, 0.9f, 0);
  return true;
}

TEST_F(Level1LayoutTest, EveryFixtureAndToolCanBeReachedOnFoot) {
  GatesOpen playerCanOpenThem;
  struct Reach {
    std::string name;
    float reach;
    float floorY;
  };
  std::vector<Reach> targets = {
      {"WallWeak", 5.0f, kGround},   {"RedCabel", 3.0f, kGround},       {"HoleBoard", 3.0f, kUpper},
      {"gm_wrench01", 3.0f, kGround}, {"gm_molotok", 3.0f, kGround},    {"gm_axe", 3.0f, kGround},
      {"gm_Saw", 3.0f, kGround},     {"WoodNailed", 8.0f, kUpper},
  };
  for (GameObject* obj : W().AllObjects()) {
    const std::string& n = obj->Name();
    if (n.rfind("VentScrew", 0) == 0) targets.push_back({n, 3.0f, kGround});
    if (n.rfind("DverScrew", 0) == 0) targets.push_back({n, 3.0f, kGround});
    if (n.rfind("Dver2Screw", 0) == 0) targets.push_back({n, 3.0f, kUpper});
    if (n.rfind("Barrel", 0) == 0 || n.rfind("Box", 0) == 0) {
      if (obj->GetComponent<engine::Collider>() && !obj->IsStatic()) targets.push_back({n, 5.0f, kGround});
    }
  }
  EXPECT_EQ(targets.size(), 8u + 12u + 5u);
  Vec3 spawn = PositionOf("SpawnPoint");
  for (const Reach& t : targets) {
    SCOPED_TRACE(t.name);
    Vec3 at = PositionOf(t.name);
    Vec3 origin;
    ASSERT_TRUE(StandingNear(W(), at, t.floorY, origin));
    // A margin under the reach, for where a player really stops.
    EXPECT_LT(engine::Distance(origin, at), t.reach - 0.3f);
    NavMeshPath path;
    EXPECT_TRUE(NavMesh::CalculatePath(W(), spawn, origin - Vec3(0, 0.9f, 0), path));
  }
}

TEST_F(Level1LayoutTest, TheVentDuctIsCrawlHighAndOffTheAdversariesPaths) {
  for (const Vec3& inside : {Vec3(-78.8f, 0.05f, -101.24f), Vec3(-80.0f, 0.05f, -101.24f), Vec3(-81.0f, 0.05f, -101.24f)}) {
    SCOPED_TRACE(inside.x);
    RaycastHit up;
    ASSERT_TRUE(Physics::Raycast(inside, Vec3(0, 1, 0), up, 3.0f));
    EXPECT_NEAR(up.point.y, 1.3f, 0.02f) << "a crouching player fits, a standing one does not";
    NavMeshHit near;
    EXPECT_FALSE(NavMesh::SamplePosition(W(), Vec3(inside.x, 0, inside.z), 0.3f, near));
  }
  // Its trigger fills it, and the panel closes its mouth in the boiler room.
  GameObject* duct = Named("VentDuctInside");
  ASSERT_NE(duct, nullptr);
  EXPECT_TRUE(duct->GetComponent<engine::Collider>()->isTrigger);
  EXPECT_EQ(duct->GetLayer(), engine::Layer::IgnoreRaycast);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(-76.5f, 0.6f, -101.24f), Vec3(-1, 0, 0), hit, 5.0f));
  EXPECT_EQ(hit.gameObject, Named("Krishka"));
  EXPECT_FALSE(Named("Krishka")->IsStatic());
}

TEST_F(Level1LayoutTest, TheSafeCornerIsReachedOnlyThroughTheLowGapInTheHedge) {
  GatesOpen playerCanOpenThem;
  Vec3 corner = PositionOf("SafeZoneSpot");
  NavMeshHit inside;
  ASSERT_TRUE(NavMesh::SamplePosition(W(), corner, 0.5f, inside)) << "the ground in the corner";
  NavMeshPath path;
  EXPECT_FALSE(NavMesh::CalculatePath(W(), Vec3(-85.6f, 0, -70.0f), inside.position, path));
  RaycastHit up;
  ASSERT_TRUE(Physics::Raycast(Vec3(-101.0f, 0.05f, -50.5f), Vec3(0, 1, 0), up, 3.0f));
  EXPECT_NEAR(up.point.y, 1.3f, 0.02f) << "the gap is crawled through";
  // The hint stands outside the gap, the panel's volume inside the corner.
  EXPECT_GT(PositionOf("HintSafeZone").x, -100.6f);
  EXPECT_LT(PositionOf("SafeZonePanel").x, -101.4f);
}

TEST_F(Level1LayoutTest, TheWeakWallAndTheScrewedDoorsKeepAdversariesOutUntilTheyAreGone) {
  struct Way {
    const char* what;
    Vec3 from, to;
  };
  const Way ways[] = {
      {"the nook behind the weak wall", Vec3(-81.2f, 0, -83.0f), PositionOf("WallNicheSpot")},
      {"the bathroom into the east room", Vec3(-76.0f, kUpper, -91.0f), Vec3(-75.0f, kUpper, -84.0f)},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    NavMeshHit to;
    ASSERT_TRUE(NavMesh::SamplePosition(W(), Vec3(way.to.x, way.from.y, way.to.z), 1.0f, to));
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::CalculatePath(W(), way.from, to.position, path));
    GatesOpen gone;
    EXPECT_TRUE(NavMesh::CalculatePath(W(), way.from, to.position, path));
  }
  // The door from the kitchen to the green room: shut, the way round is through the corridor.
  const Vec3 kitchen(-76.35f, 0, -86.8f), greenRoom(-76.35f, 0, -89.3f);
  NavMeshPath around;
  ASSERT_TRUE(NavMesh::CalculatePath(W(), kitchen, greenRoom, around));
  EXPECT_GT(around.Length(), 10.0f);
  GatesOpen gone;
  NavMeshPath through;
  ASSERT_TRUE(NavMesh::CalculatePath(W(), kitchen, greenRoom, through));
  EXPECT_LT(through.Length(), 3.0f);
}

}  // namespace

