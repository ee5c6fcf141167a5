/*
 * Checks navmesh baking and the queries on its result against small fixture scenes. Loading a
 * scene bakes its navmesh; NavMeshSystem keeps the bake's figures and settings errors, and the
 * NavMesh queries reach the result through the world they are given. Tests that need other
 * settings build JSON, pass it through ReadNavBakeSettings and call Bake on the scene already
 * loaded, which replaces the navmesh. The expected numbers are scene coordinates, so moving
 * geometry in a fixture means changing them here too. The log sink and the debug drawing switch
 * outlive a TestWorld, so the tests that set them put them back.
 */
#include "engine/core/DebugDraw.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using testing_support::FixtureContent;
using testing_support::TestWorld;

namespace {

// A missing object records a failure and gives the origin, so the caller runs on. EXPECT is needed
// here because gtest's ASSERT macros return without a value and do not compile in a function that
// returns one.
Vec3 PositionOf(World& w, const char* name) {
  GameObject* o = w.FindIncludingInactive(name);
  EXPECT_NE(o, nullptr) << name;
  return o ? o->transform.Position() : Vec3(0);
}

// The x where a path first crosses the plane z = 0 (NaN when it never does).
float CrossingX(const std::vector<Vec3>& corners) {
  for (size_t i = 1; i < corners.size(); ++i) {
    const Vec3 &a = corners[i - 1], &b = corners[i];
    // The signs differ, so b.z - a.z cannot be zero. From (1, 0, -2) to (3, 0, 2) the crossing is
    // 1 + 2 * 2 / 4 = 2. A corner exactly on z = 0 counts as the positive side.
    if ((a.z < 0) != (b.z < 0)) return a.x + (b.x - a.x) * (0 - a.z) / (b.z - a.z);
  }
  // NaN fails both >= and <=, so a path that never crosses cannot pass a range check on the
  // result.
  return NAN;
}

TEST(NavMeshBake, TwoFloorsJoinedByStairs) {
  TestWorld w(FixtureContent("nav"));
  ASSERT_TRUE(w->LoadSceneNow("house"));
  auto* nav = w->GetSystem<NavMeshSystem>();
  ASSERT_NE(nav, nullptr);
  ASSERT_TRUE(nav->HasNavMesh());
  EXPECT_GT(nav->LastBake().polygons, 10);

  // One column of the house, sampled at each floor: the nearest surface is that floor's.
  NavMeshHit ground, upper;
  // The 1 m radius keeps the floors apart: from y 0.5 the ground is 0.5 away and the upper floor
  // 3.7, while from y 4.7 the upper floor is 0.5 away.
  ASSERT_TRUE(NavMesh::SamplePosition(w.World(), Vec3(-8, 0.5f, 4), 1.0f, ground));
  ASSERT_TRUE(NavMesh::SamplePosition(w.World(), Vec3(-8, 4.7f, 4), 1.0f, upper));
  EXPECT_NEAR(ground.position.y, 0.0f, 0.1f);
  EXPECT_NEAR(upper.position.y, 4.2f, 0.1f);
  // Not on a wall top or in mid-air.
  NavMeshHit none;
  // From y 2.2 the ground is 2.2 below and the upper floor 2.0 above, both out of the 1 m reach.
  EXPECT_FALSE(NavMesh::SamplePosition(w.World(), Vec3(-8, 2.2f, 4), 1.0f, none));

  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath(w.World(), PositionOf(w.World(), "Walker"), PositionOf(w.World(), "Upstairs"), path));
  EXPECT_EQ(path.status, NavMeshPath::Status::Complete);
  EXPECT_NEAR(path.corners.back().y, 4.2f, 0.1f);
  // Up the stairs: the path climbs over the steps' run along the south wall.
  bool onStairs = false;
  // Tests corners, not the segments between them, so the path has to bend or touch down within the
  // stair strip to count.
  for (const Vec3& c : path.corners) onStairs = onStairs || (c.z < -5.4f && c.x > 4.4f && c.x < 11.0f);
  EXPECT_TRUE(onStairs);
  EXPECT_GT(path.Length(), 30.0f);
}

TEST(NavMeshBake, AWalledOffPenGetsOnlyAPartialPath) {
  TestWorld w(FixtureContent("nav"));
  ASSERT_TRUE(w->LoadSceneNow("house"));
  NavMeshPath path;
  // A partial path returns false yet still fills in corners; the status is what tells it from
  // having no path at all.
  EXPECT_FALSE(NavMesh::CalculatePath(w.World(), PositionOf(w.World(), "Walker"), PositionOf(w.World(), "Pen"), path));
  EXPECT_EQ(path.status, NavMeshPath::Status::Partial);
  ASSERT_FALSE(path.corners.empty());
  // It ends outside the pen's walls, as near as it gets.
  Vec3 end = path.corners.back();
  EXPECT_FALSE(end.x > 7.1f && end.x < 10.9f && end.z > 2.1f && end.z < 5.9f) << ToString(end);
  EXPECT_LT(Distance(end, PositionOf(w.World(), "Pen")), 3.0f);
}

TEST(NavMeshBake, EveryColliderShapeStandsWhereItIs) {
  TestWorld w(FixtureContent("nav"));
  ASSERT_TRUE(w->LoadSceneNow("shapes"));
  struct Case {
    const char* what;
    Vec3 point;
    bool onNavmesh;
    float height;  // of the navmesh point found
  } cases[] = {
      {"under the upright cylinder", {-8, 0, -8}, false, 0},
      {"on the cylinder's top", {-8, 2.1f, -8}, true, 2.0f},
      {"under the capsule lying along x", {6.7f, 0, -8}, false, 0},
      {"past the capsule's rounded end", {10.9f, 0, -8}, true, 0},
      {"beside the capsule", {8, 0, -6.9f}, true, 0},
      {"under the scaled sphere", {-8, 0, 8}, false, 0},
      {"under the scaled sphere's rim", {-8, 0, 8.95f}, false, 0},
      {"beside the scaled sphere", {-8, 0, 9.6f}, true, 0},
      {"on the mesh collider platform", {8, 0.6f, 8}, true, 0.5f},
      {"on the mirrored box platform", {0, 0.6f, 8}, true, 0.5f},
      {"under a trigger (left out)", {0, 0, -8}, true, 0},
  };
  for (const Case& c : cases) {
    NavMeshHit hit;
    // The reach of 0.3 m stops a sample from finding another level. From y 2.1 the cylinder's top
    // at 2.0 is found, but from y 0 beneath it that top is too far; from y 0.6 a platform at 0.5
    // is found and the ground is not.
    bool found = NavMesh::SamplePosition(w.World(), c.point, 0.3f, hit);
    EXPECT_EQ(found, c.onNavmesh) << c.what << " " << ToString(hit.position);
    // An unexpected hit has already failed above, and its height has nothing to be compared with.
    if (found && c.onNavmesh) {
      EXPECT_NEAR(hit.position.y, c.height, 0.1f) << c.what;
    }
  }
}

TEST(NavMeshBake, DoorsAreLeftOutSoPathsRunThroughDoorways) {
  TestWorld w(FixtureContent("nav"));
  ASSERT_TRUE(w->LoadSceneNow("doorway"));
  Vec3 start = PositionOf(w.World(), "Start"), goal = PositionOf(w.World(), "Goal");
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath(w.World(), start, goal, path));
  // The doorway spans x 1.4 .. 2.6; the path keeps the agent radius from its jambs.
  float x = CrossingX(path.corners);
  // The accepted range is 1.65 to 2.35. The margin of 0.25 is slightly under the agent radius of
  // 0.3, which leaves some room for the bake's rounding.
  EXPECT_GE(x, 1.4f + 0.25f);
  EXPECT_LE(x, 2.6f - 0.25f);

  // The same door marked static closes the wall.
  w->Find("Door")->SetStatic(true);
  // Changing the static flag is followed by an explicit rebake, so the next query sees the closed
  // wall. The same path object is reused, and its status must be overwritten.
  w->GetSystem<NavMeshSystem>()->Rebake(w.World());
  EXPECT_FALSE(NavMesh::CalculatePath(w.World(), start, goal, path));
  EXPECT_EQ(path.status, NavMeshPath::Status::Partial);
}

TEST(NavMeshBake, RaycastStopsAtTheWallButNotInTheDoorway) {
  TestWorld w(FixtureContent("nav"));
  ASSERT_TRUE(w->LoadSceneNow("doorway"));
  NavMeshHit hit;
  // True means the ray was blocked. At x = -3 it meets solid wall, while x = 2 below is the middle
  // of the doorway.
  EXPECT_TRUE(NavMesh::Raycast(w.World(), Vec3(-3, 0, -4), Vec3(-3, 0, 4), hit));
  EXPECT_NEAR(hit.position.z, -0.1f - 0.3f, 0.15f);  // the wall's face less the agent radius
  // The normal faces back towards the ray's start, which lies on the negative z side.
  EXPECT_LT(hit.normal.z, -0.9f);
  EXPECT_FALSE(NavMesh::Raycast(w.World(), Vec3(2, 0, -4), Vec3(2, 0, 4), hit));
  // An unblocked ray still fills in the hit, with the ray's end as the position.
  EXPECT_NEAR(hit.position.z, 4.0f, 1e-3f);
}

TEST(NavMeshBake, WithoutStaticGeometryThereIsNoNavmeshAndNothingBreaks) {
  TestWorld w(FixtureContent("nav"));
  ASSERT_TRUE(w->LoadSceneNow("empty"));
  EXPECT_FALSE(w->GetSystem<NavMeshSystem>()->HasNavMesh());
  NavMeshHit hit;
  NavMeshPath path;
  EXPECT_FALSE(NavMesh::SamplePosition(w.World(), Vec3(0), 100.0f, hit));
  EXPECT_FALSE(NavMesh::CalculatePath(w.World(), Vec3(0), Vec3(1, 0, 0), path));
  // Invalid, not Partial: without a navmesh there is no nearest point to walk to.
  EXPECT_EQ(path.status, NavMeshPath::Status::Invalid);
  EXPECT_FALSE(NavMesh::Raycast(w.World(), Vec3(0), Vec3(1, 0, 0), hit));
  // Frames must also run without a navmesh, not just the queries.
  w.Run(10);
}

TEST(NavMeshBake, BadSettingsAreReportedWithFileAndKeyAndFallBack) {
  std::vector<std::string> logged;
  // The sink holds a reference to the local list, so it is replaced before the first ASSERT that
  // could leave the test and destroy that list.
  auto previous = Log::SetSink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) logged.emplace_back(line);
  });
  TestWorld w(FixtureContent("nav"));
  bool loaded = w->LoadSceneNow("badsettings");
  Log::SetSink(previous);
  ASSERT_TRUE(loaded);
  auto* nav = w->GetSystem<NavMeshSystem>();

  const ContentErrors& errors = nav->SettingsErrors();
  // An unknown key, here a misspelt agentRadius, is an error just like a bad value. The exact
  // count also catches a problem reported twice.
  ASSERT_EQ(errors.size(), 3u);
  for (const char* key : {"navmesh.agentRadus", "navmesh.cellSize", "navmesh.partition"}) {
    bool reported = false;
    for (const ContentError& e : errors) reported = reported || (e.key == key && e.file == "scenes/badsettings.json");
    EXPECT_TRUE(reported) << key;
    bool inLog = false;
    for (const std::string& line : logged) {
      // Key and file must stand in the same log line, so that one line is enough to find the
      // mistake.
      inLog = inLog || (line.find(key) != std::string::npos && line.find("scenes/badsettings.json") != std::string::npos);
    }
    EXPECT_TRUE(inLog) << key;
  }
  // Good keys still count; bad ones keep their defaults, and the bake goes on.
  EXPECT_FLOAT_EQ(nav->Settings().agentHeight, 2.0f);
  EXPECT_FLOAT_EQ(nav->Settings().cellSize, 0.1f);
  EXPECT_EQ(nav->Settings().partition, "watershed");
  EXPECT_TRUE(nav->HasNavMesh());

  // A scene with good settings clears the list.
  ASSERT_TRUE(w->LoadSceneNow("house"));
  EXPECT_TRUE(nav->SettingsErrors().empty());
}

TEST(NavMeshBake, SettingsReadTheirValuesAndNameEachProblem) {
  struct Case {
    const char* json;
    size_t problems;
    float agentRadius;
    const char* partition;
  } cases[] = {
      {R"({})", 0, 0.3f, "watershed"},
      {R"({"navmesh": {"agentRadius": 0.5, "partition": "monotone", "// why": "comment"}})", 0, 0.5f, "monotone"},
      {R"({"navmesh": {"agentRadius": "wide"}})", 1, 0.3f, "watershed"},
      {R"({"navmesh": {"agentRadius": 50}})", 1, 0.3f, "watershed"},
      {R"({"navmesh": [1, 2]})", 1, 0.3f, "watershed"},
      {R"({"navmesh": {"tileSize": 8, "agentSlop": 30, "partition": 3}})", 2, 0.3f, "watershed"},
      {R"({"navmesh": {"bounds": [-5, -5, 5, 5]}})", 0, 0.3f, "watershed"},
      {R"({"navmesh": {"bounds": [5, -5, -5, 5]}})", 1, 0.3f, "watershed"},
      {R"({"navmesh": {"bounds": [0, 0, 1]}})", 1, 0.3f, "watershed"},
  };
  for (const Case& c : cases) {
    ContentErrors errors;
    NavBakeSettings s = ReadNavBakeSettings(nlohmann::json::parse(c.json), "scenes/x.json", errors);
    // Rejected are a wrong type, a value out of range, an unknown key, and bounds that are
    // reversed or too short. A key starting with // is accepted as a comment. With tileSize 8
    // valid, the sixth case counts two problems: agentSlop and the numeric partition.
    EXPECT_EQ(errors.size(), c.problems) << c.json;
    EXPECT_FLOAT_EQ(s.agentRadius, c.agentRadius) << c.json;
    EXPECT_EQ(s.partition, c.partition) << c.json;
    for (const ContentError& e : errors) {
      EXPECT_EQ(e.file, "scenes/x.json");
      // rfind with position 0 is a prefix test: it gives 0 when the key starts with "navmesh" and
      // npos otherwise.
      EXPECT_EQ(e.key.rfind("navmesh", 0), 0u) << e.ToString();
    }
  }
}

TEST(NavMeshBake, EveryPartitionAndSmallTilesKeepTheStairsWalkable) {
  TestWorld w(FixtureContent("nav"));
  ASSERT_TRUE(w->LoadSceneNow("house"));
  auto* nav = w->GetSystem<NavMeshSystem>();
  for (const char* partition : {"watershed", "monotone", "layers"}) {
    // Tiles of 6.4 m, so the path crosses tile borders on the way up.
    ContentErrors errors;
    // nlohmann::json turns a braced list of pairs that each start with a string into an object,
    // hence the doubled braces.
    nlohmann::json settings = {{"navmesh", {{"partition", partition}, {"tileSize", 6.4}}}};
    nav->Bake(w.World(), ReadNavBakeSettings(settings, "scenes/house.json", errors));
    ASSERT_TRUE(errors.empty());
    ASSERT_TRUE(nav->HasNavMesh()) << partition;
    EXPECT_GT(nav->LastBake().tiles, 4) << partition;
    NavMeshPath path;
    EXPECT_TRUE(NavMesh::CalculatePath(w.World(), PositionOf(w.World(), "Walker"), PositionOf(w.World(), "Upstairs"), path))
        << partition;
  }
}

TEST(NavMeshBake, BoundsLeaveOutTheGroundBeyondThem) {
  TestWorld w(FixtureContent("nav"));
  ASSERT_TRUE(w->LoadSceneNow("house"));
  auto* nav = w->GetSystem<NavMeshSystem>();
  // Copied before the next bake, which replaces the figures LastBake returns.
  int wholeTiles = nav->LastBake().tiles;
  ContentErrors errors;
  // Only the western part, where the walker stands, x -12..-2.
  nlohmann::json settings = {{"navmesh", {{"bounds", {-12, -8, -2, 8}}}}};
  nav->Bake(w.World(), ReadNavBakeSettings(settings, "scenes/house.json", errors));
  ASSERT_TRUE(errors.empty());
  ASSERT_TRUE(nav->HasNavMesh());
  EXPECT_LT(nav->LastBake().tiles, wholeTiles);
  NavMeshHit inside, outside;
  EXPECT_TRUE(NavMesh::SamplePosition(w.World(), Vec3(-8, 0.5f, 4), 1.0f, inside));
  // x = 6 lies 8 m beyond the eastern bound at -2, far outside the 1 m reach.
  EXPECT_FALSE(NavMesh::SamplePosition(w.World(), Vec3(6, 0.5f, 0), 1.0f, outside));
  // Bounds that meet no geometry leave no navmesh at all.
  nlohmann::json away = {{"navmesh", {{"bounds", {500, 500, 510, 510}}}}};
  nav->Bake(w.World(), ReadNavBakeSettings(away, "scenes/house.json", errors));
  // The navmesh of the previous bake must not survive one that finds nothing.
  EXPECT_FALSE(nav->HasNavMesh());
}

TEST(NavMeshBake, DebugDrawingShowsTheNavmeshAndAgentPaths) {
  TestWorld w(FixtureContent("nav"));
  ASSERT_TRUE(w->LoadSceneNow("yard"));
  DebugDraw::SetEnabled(true);
  w.Run(1);
  size_t meshLines = DebugDraw::Lines().size();
  EXPECT_GT(meshLines, 4u);

  Vec3 goal(5, 0, 5);
  ASSERT_TRUE(w->Find("Walker")->GetComponent<NavMeshAgent>()->SetDestination(goal));
  w.Run(2);
  bool pathToGoal = false;
  // Looks for a line ending within 0.2 m of the goal, which tells the agent's path from the mesh
  // lines already drawn.
  for (const DebugDraw::Line& l : DebugDraw::Lines()) pathToGoal = pathToGoal || Distance(l.to, goal) < 0.2f;
  EXPECT_TRUE(pathToGoal);
  DebugDraw::SetEnabled(false);
}

}  // namespace
