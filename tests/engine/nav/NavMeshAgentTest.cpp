#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshGate.h"
#include "engine/nav/NavMeshSystem.h"
#include "tests/engine/nav/NavTestTypes.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;
using testing_support::FixtureContent;
using testing_support::TestWorld;

namespace {

constexpr float kDt = 1.0f / 60.0f;

float Flat(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

class AgentTest : public ::testing::Test {
 protected:
  AgentTest() { testing_support::RegisterNavTestTypes(); }
  void Load(const char* scene) {
    ASSERT_TRUE(w->LoadSceneNow(scene));
    walker = w->Find("Walker");
    ASSERT_NE(walker, nullptr);
    agent = walker->GetComponent<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    w.Run(1);
  }
  Vec3 Pos() const { return walker->transform.Position(); }
  // Runs frames until `done` holds or `seconds` pass; true when it held.
  bool RunUntil(float seconds, const std::function<bool()>& done) {
    for (float t = 0; t < seconds; t += kDt) {
      if (done()) return true;
      w->Step(kDt);
    }
    return done();
  }
  // How the game halts and places an adversary.
  void TeleporteT(const Vec3& p) {
    agent->isStopped = true;
    agent->ResetPath();
    agent->Warp(p);
    agent->SetDestination(p);
    walker->transform.SetPosition(p);
  }

  TestWorld w{FixtureContent("nav")};
  GameObject* walker = nullptr;
  NavMeshAgent* agent = nullptr;
};

TEST_F(AgentTest, WalksUpTheStairsToTheUpperFloor) {
  Load("house");
  Vec3 goal = w->Find("Upstairs")->transform.Position();
  ASSERT_TRUE(agent->SetDestination(goal));
  float highest = 0;
  EXPECT_TRUE(RunUntil(40, [&] {
    highest = std::max(highest, Pos().y);
    return Flat(Pos(), goal) < 0.2f;
  }));
  EXPECT_NEAR(Pos().y, 4.2f, 0.15f);
  EXPECT_NEAR(highest, 4.2f, 0.2f);  // never on a wall top or a roof
}

TEST_F(AgentTest, WalksThroughTheDoorwayPastTheDoor) {
  Load("doorway");
  Vec3 goal = w->Find("Goal")->transform.Position();
  ASSERT_TRUE(agent->SetDestination(goal));
  bool crossedInDoorway = true;
  Vec3 before = Pos();
  EXPECT_TRUE(RunUntil(15, [&] {
    Vec3 now = Pos();
    if ((before.z < 0) != (now.z < 0)) crossedInDoorway = crossedInDoorway && now.x > 1.4f && now.x < 2.6f;
    before = now;
    return Flat(now, goal) < 0.2f;
  }));
  EXPECT_TRUE(crossedInDoorway);
}

// A door that never opens for agents: closed, no path runs through its doorway and an agent
// sent across stays on its side; opened, it walks through; closed again on its way back, it
// is held at the doorway.
TEST_F(AgentTest, AClosedGateKeepsAgentsOutOfItsDoorway) {
  Load("gate");
  auto* gate = w->Find("Door")->GetComponent<NavMeshGate>();
  ASSERT_NE(gate, nullptr);
  ASSERT_NE(gate->area, 0) << "the gate took part in the bake";
  Vec3 start = w->Find("Start")->transform.Position();
  Vec3 goal = w->Find("Goal")->transform.Position();
  NavMeshPath path;
  EXPECT_FALSE(NavMesh::CalculatePath(w.World(), start, goal, path));
  EXPECT_EQ(path.status, NavMeshPath::Status::Partial);

  agent->SetDestination(goal);
  w.RunSeconds(8, kDt);
  EXPECT_LT(Pos().z, 0.0f) << "held on its own side";

  gate->SetClosed(false);
  EXPECT_TRUE(NavMesh::CalculatePath(w.World(), start, goal, path));
  agent->SetDestination(goal);
  EXPECT_TRUE(RunUntil(15, [&] { return Flat(Pos(), goal) < 0.2f; }));

  agent->SetDestination(start);
  w.RunSeconds(1.0f, kDt);  // on its way back, still on the far side
  ASSERT_GT(Pos().z, 0.5f);
  gate->SetClosed(true);
  w.RunSeconds(8, kDt);
  EXPECT_GT(Pos().z, 0.0f) << "the path through the doorway was dropped when the gate closed";
}

// What stood in the doorway is gone (a wall broken through, a door taken off): paths run
// through it from the end of that frame.
TEST_F(AgentTest, AClosedGateDestroyedWithItsObjectOpensTheDoorway) {
  Load("gate");
  Vec3 start = w->Find("Start")->transform.Position();
  Vec3 goal = w->Find("Goal")->transform.Position();
  NavMeshPath path;
  ASSERT_FALSE(NavMesh::CalculatePath(w.World(), start, goal, path));
  w->Destroy(w->Find("Door"));
  EXPECT_FALSE(NavMesh::CalculatePath(w.World(), start, goal, path)) << "not before the end of the frame";
  w.Run(1);
  EXPECT_TRUE(NavMesh::CalculatePath(w.World(), start, goal, path));
}

TEST_F(AgentTest, StopsAtTheStoppingDistance) {
  struct Case {
    float stoppingDistance;
    bool autoBraking;
    float minLeft, maxLeft;
  } cases[] = {
      {0.0f, true, 0.0f, 0.1f},
      {1.5f, true, 1.35f, 1.6f},
      // Without braking it only starts to stop at 1.5 m and runs on a little.
      {1.5f, false, 0.4f, 1.55f},
  };
  Load("yard");
  for (const Case& c : cases) {
    agent->Warp(Vec3(-6, 0, -6));
    agent->stoppingDistance = c.stoppingDistance;
    agent->autoBraking = c.autoBraking;
    Vec3 goal(2, 0, -6);
    ASSERT_TRUE(agent->SetDestination(goal));
    w.RunSeconds(6, kDt);
    float left = Flat(Pos(), goal);
    EXPECT_GE(left, c.minLeft) << c.stoppingDistance << " " << c.autoBraking;
    EXPECT_LE(left, c.maxLeft) << c.stoppingDistance << " " << c.autoBraking;
    EXPECT_LT(Length(agent->velocity()), 0.05f);
    EXPECT_LE(agent->remainingDistance(), c.maxLeft + 0.05f);
  }
}

TEST_F(AgentTest, RemainingDistanceShrinksAsItWalks) {
  Load("yard");
  Vec3 goal(6, 0, 2);
  ASSERT_TRUE(agent->SetDestination(goal));
  EXPECT_TRUE(agent->pathPending());
  w.Run(1);
  EXPECT_FALSE(agent->pathPending());
  EXPECT_TRUE(agent->hasPath());
  EXPECT_NEAR(agent->remainingDistance(), Flat(Pos(), goal), 0.05f);  // open ground: a straight line
  EXPECT_LT(Distance(agent->destination(), goal), 0.1f);
  float previous = agent->remainingDistance();
  for (int i = 0; i < 8; ++i) {
    w.RunSeconds(0.25f, kDt);
    float now = agent->remainingDistance();
    EXPECT_LT(now, previous - 0.2f) << i;
    previous = now;
  }
  w.RunSeconds(2, kDt);
  EXPECT_LT(agent->remainingDistance(), 0.1f);
  agent->ResetPath();
  EXPECT_FALSE(agent->hasPath());
  EXPECT_EQ(agent->remainingDistance(), 0.0f);
}

TEST_F(AgentTest, IsStoppedHaltsAndResumes) {
  Load("yard");
  Vec3 goal(6, 0, 6);
  ASSERT_TRUE(agent->SetDestination(goal));
  w.RunSeconds(1, kDt);
  agent->isStopped = true;
  w.RunSeconds(1, kDt);  // braking
  Vec3 halted = Pos();
  w.RunSeconds(1, kDt);
  EXPECT_LT(Distance(Pos(), halted), 0.01f);
  EXPECT_TRUE(agent->hasPath());  // still on its way, only halted
  agent->isStopped = false;
  EXPECT_TRUE(RunUntil(8, [&] { return Flat(Pos(), goal) < 0.2f; }));
}

TEST_F(AgentTest, WarpPlacesAtOnceAndFailsOffTheNavmesh) {
  Load("yard");
  ASSERT_TRUE(agent->SetDestination(Vec3(6, 0, 6)));
  w.RunSeconds(1, kDt);
  ASSERT_TRUE(agent->Warp(Vec3(-5, 0.3f, 4)));
  EXPECT_NEAR(Pos().x, -5, 1e-4f);
  EXPECT_NEAR(Pos().z, 4, 1e-4f);
  EXPECT_NEAR(Pos().y, 0, 0.1f);  // on the ground, not in the air
  EXPECT_FALSE(agent->hasPath());
  w.RunSeconds(1, kDt);
  EXPECT_LT(Flat(Pos(), Vec3(-5, 0, 4)), 0.01f);  // no path: it stays

  Vec3 before = Pos();
  EXPECT_FALSE(agent->Warp(Vec3(60, 0, 60)));
  EXPECT_EQ(Pos(), before);
  // A failed warp changes nothing: the agent is still there to be sent on.
  EXPECT_TRUE(agent->isOnNavMesh());
  Vec3 goal(-5, 0, -2);
  ASSERT_TRUE(agent->SetDestination(goal));
  EXPECT_TRUE(RunUntil(4, [&] { return Flat(Pos(), goal) < 0.2f; }));
}

TEST_F(AgentTest, HaltAndPlaceLeavesItStandingAndALaterDestinationWalks) {
  Load("yard");
  ASSERT_TRUE(agent->SetDestination(Vec3(6, 0, 6)));
  w.RunSeconds(1, kDt);
  Vec3 p(2, 0, -1);
  TeleporteT(p);
  w.RunSeconds(2, kDt);
  EXPECT_LT(Distance(Pos(), p), 1e-4f);
  EXPECT_LT(Length(agent->velocity()), 0.01f);

  // Paused: the game places it every frame; it must stay exactly there.
  for (int i = 0; i < 60; ++i) {
    TeleporteT(p);
    w->Step(kDt);
  }
  EXPECT_LT(Distance(Pos(), p), 1e-4f);

  Vec3 goal(-6, 0, 6);
  ASSERT_TRUE(agent->SetDestination(goal));
  EXPECT_TRUE(RunUntil(10, [&] { return Flat(Pos(), goal) < 0.2f; }));
}

TEST_F(AgentTest, PlacingTheObjectFromOutsideMovesTheAgentAndKeepsItsDestination) {
  Load("yard");
  Vec3 goal(6, 0, 6);
  ASSERT_TRUE(agent->SetDestination(goal));
  w.RunSeconds(0.5f, kDt);
  walker->transform.SetPosition(Vec3(-6, 0, 6));
  w.Run(1);
  EXPECT_LT(Flat(Pos(), Vec3(-6, 0, 6)), 0.2f);  // moved from there, not pulled back
  EXPECT_TRUE(RunUntil(10, [&] { return Flat(Pos(), goal) < 0.2f; }));
}

TEST_F(AgentTest, FollowsADestinationThatMovesEveryFrame) {
  Load("doorway");
  // A target creeping along the far side of the wall, past the doorway, set every frame as
  // a chase does; the agent must go round through the doorway and end where it stops.
  Vec3 goal(-4, 0, 3);
  for (int i = 0; i < 240; ++i) {
    float t = float(i) / 240.0f;
    ASSERT_TRUE(agent->SetDestination(Vec3(4 - 8 * t, 0, 3)));
    w->Step(kDt);
  }
  EXPECT_TRUE(RunUntil(10, [&] {
    agent->SetDestination(goal);
    return Flat(Pos(), goal) < 0.2f;
  }));
  EXPECT_GT(Pos().z, 0.0f);
}

TEST_F(AgentTest, TurnsTowardsWhereItWalksAtItsAngularSpeed) {
  Load("yard");
  // It faces +z; send it the other way.
  ASSERT_TRUE(agent->SetDestination(Vec3(0, 0, -9)));
  w.RunSeconds(0.5f, kDt);
  float turned = AngleBetween(walker->transform.Forward(), Vec3(0, 0, 1));
  EXPECT_GT(turned, 20.0f);
  EXPECT_LE(turned, 120.0f * 0.5f + 1.0f);
  w.RunSeconds(1.5f, kDt);
  EXPECT_GT(glm::dot(walker->transform.Forward(), Vec3(0, 0, -1)), 0.95f);
}

TEST_F(AgentTest, AgentsSteerAroundEachOther) {
  Load("yard");
  GameObject* other = w->Find("Other");
  auto* otherAgent = other->GetComponent<NavMeshAgent>();
  Vec3 a = Pos(), b = other->transform.Position();
  ASSERT_TRUE(agent->SetDestination(b));
  ASSERT_TRUE(otherAgent->SetDestination(a));
  float closest = 100;
  EXPECT_TRUE(RunUntil(12, [&] {
    closest = std::min(closest, Flat(Pos(), other->transform.Position()));
    return Flat(Pos(), b) < 0.3f && Flat(other->transform.Position(), a) < 0.3f;
  }));
  EXPECT_GT(closest, 0.45f);  // two radii of 0.3, with a little give
}

TEST_F(AgentTest, ItsBodyWalksThroughADoorSensorLikeAnyMover) {
  Load("sensor");
  auto* sensor = w->Find("Sensor")->GetComponent<testing_support::TriggerCounter>();
  ASSERT_NE(sensor, nullptr);
  Vec3 goal(0, 0, 6);
  ASSERT_TRUE(agent->SetDestination(goal));
  EXPECT_TRUE(RunUntil(8, [&] { return Flat(Pos(), goal) < 0.2f; }));
  w.Run(5);
  EXPECT_EQ(sensor->enters, 1);
  EXPECT_EQ(sensor->exits, 1);
}

TEST_F(AgentTest, WithoutANavmeshAgentsStayPut) {
  Load("empty");
  Vec3 start = Pos();
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->SetDestination(Vec3(3, 0, 3)));
  EXPECT_FALSE(agent->Warp(Vec3(3, 0, 3)));
  agent->ResetPath();
  agent->isStopped = true;
  w.RunSeconds(1, kDt);
  EXPECT_EQ(Pos(), start);
  EXPECT_EQ(agent->velocity(), Vec3(0));
  EXPECT_FALSE(agent->hasPath());
  EXPECT_EQ(agent->remainingDistance(), 0.0f);
}

TEST_F(AgentTest, AgentsAddedAndRemovedAtRunTimeJoinAndLeaveTheCrowd) {
  Load("yard");
  auto* nav = w->GetSystem<NavMeshSystem>();
  int before = nav->AgentCount();
  GameObject* extra = w->CreateObject("Extra");
  extra->transform.SetPosition(Vec3(4, 0, 0));
  auto* extraAgent = extra->AddComponent<NavMeshAgent>();
  EXPECT_EQ(nav->AgentCount(), before + 1);
  EXPECT_TRUE(extraAgent->isOnNavMesh());
  ASSERT_TRUE(extraAgent->SetDestination(Vec3(4, 0, 5)));
  w.RunSeconds(0.5f, kDt);
  EXPECT_GT(extra->transform.Position().z, 0.5f);

  extra->SetActive(false);
  EXPECT_EQ(nav->AgentCount(), before);
  w->Destroy(extra);
  w.Run(2);
  // A new scene bakes a new navmesh; agents are rebuilt, none is left dangling.
  ASSERT_TRUE(w->LoadSceneNow("house"));
  w.Run(2);
  EXPECT_EQ(nav->AgentCount(), 1);
}

// A hundred agents besides the walker, in rows with lanes between them: the crowd makes room
// for all of them, the walker keeps the destination it had, and a new bake sizes the crowd
// for everyone.
TEST_F(AgentTest, TheCrowdGrowsSoThatEveryAgentWalks) {
  Load("yard");
  auto* nav = w->GetSystem<NavMeshSystem>();
  Vec3 goal(0, 0, 4);
  ASSERT_TRUE(agent->SetDestination(goal));
  w->Find("Other")->SetActive(false);
  std::vector<NavMeshAgent*> crowd;
  for (int i = 0; i < 100; ++i) {
    GameObject* obj = w->CreateObject("Crowd" + std::to_string(i));
    obj->SetActive(false);
    obj->transform.SetPosition(Vec3(-8.1f + 1.8f * float(i % 10), 0, -8.1f + 1.8f * float(i / 10)));
    auto* a = obj->AddComponent<NavMeshAgent>();
    obj->SetActive(true);
    crowd.push_back(a);
  }
  EXPECT_GE(nav->CrowdCapacity(), 101);
  std::vector<Vec3> starts;
  for (NavMeshAgent* a : crowd) {
    ASSERT_TRUE(a->isOnNavMesh()) << a->GetGameObject().Name();
    starts.push_back(a->GetTransform().Position());
    ASSERT_TRUE(a->SetDestination(starts.back() + Vec3(0, 0, 0.8f))) << a->GetGameObject().Name();
  }
  w.RunSeconds(2, kDt);
  for (size_t i = 0; i < crowd.size(); ++i) {
    EXPECT_GT(crowd[i]->GetTransform().Position().z - starts[i].z, 0.5f) << crowd[i]->GetGameObject().Name();
  }
  EXPECT_TRUE(RunUntil(8, [&] { return Flat(Pos(), goal) < 0.3f; }));

  nav->Rebake(w.World());
  EXPECT_GE(nav->CrowdCapacity(), 101);
  for (NavMeshAgent* a : crowd) EXPECT_TRUE(a->isOnNavMesh()) << a->GetGameObject().Name();
  EXPECT_TRUE(agent->isOnNavMesh());
}

}  // namespace
