// Grandpa in the real chapter-1 house (content/): how he is built, his post by the monitors,
// that an alarm takes him out through the front door to the yard and back to within a metre
// of his post, that he sees the player in the living room, chases and catches him and goes back
// to his post, and that the stun gun lays him down.
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshGate.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/adversaries/HumanMa.h"
#include "game/adversaries/HumanPa.h"
#include "game/core/VariblesGlobal.h"
#include "tests/game/adversaries/AdversaryTestSupport.h"
#include "tests/support/ScriptPlay.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace game {
namespace {

using engine::GameObject;
using engine::Vec3;
using testing_support::GameContent;
using testing_support::TestWorld;

constexpr float kDt = 1.0f / 30.0f;

using adversaries_test::Flat;

// The highest point drawn by the figure below `root`.
float FigureTop(const GameObject& root) {
  float top = -1e9f;
  for (engine::Transform* child : root.transform.Children()) {
    GameObject& part = child->GetGameObject();
    if (part.GetComponent<engine::MeshRenderer>()) {
      top = std::max(top, part.transform.Position().y + 0.5f * part.transform.LossyScale().y);
    }
    top = std::max(top, FigureTop(part));
  }
  return top;
}

class GrandpaLevel1Test : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    VariblesGlobal::ResetToProgramStart();
    HumanPa::CameraPosition = true;
    HumanPa::State2 = 0;
    world = std::make_unique<TestWorld>(GameContent());
    loaded = (*world)->LoadSceneNow("level1");
    world->Run(1, kDt);
  }
  static void TearDownTestSuite() {
    world.reset();
    VariblesGlobal::ResetToProgramStart();
    HumanMa::PositionGo = HumanPa::PositionGo = Vec3(0.0f);
    HumanPa::CameraPosition = true;
    HumanPa::State2 = 0;
  }
  void SetUp() override {
    ASSERT_TRUE(loaded);
    grandpa = W().Find("GrandPA");
    ASSERT_NE(grandpa, nullptr);
    pa = grandpa->GetComponent<HumanPa>();
    ASSERT_NE(pa, nullptr);
  }
  static engine::World& W() { return world->World(); }

  static std::unique_ptr<TestWorld> world;
  static bool loaded;
  GameObject* grandpa = nullptr;
  HumanPa* pa = nullptr;
};

std::unique_ptr<TestWorld> GrandpaLevel1Test::world;
bool GrandpaLevel1Test::loaded = false;

TEST_F(GrandpaLevel1Test, IsBuiltForDoorsTheStunGunAndTheCatchAndTallerThanGrandma) {
  adversaries_test::ExpectBuiltForDoorsTheStunGunAndTheCatch(W(), *grandpa, "CameraGrandPA", "CameraGrandMA");
  auto* agent = grandpa->GetComponent<engine::NavMeshAgent>();
  ASSERT_NE(agent, nullptr);
  EXPECT_LT(agent->stoppingDistance, HumanPa::kAtPost) << "he must come within a metre of his post";
  GameObject* grandma = W().Find("GrandMA");
  ASSERT_NE(grandma, nullptr);
  EXPECT_GT(FigureTop(*grandpa) - grandpa->transform.Position().y, FigureTop(*grandma) - grandma->transform.Position().y);
}

TEST_F(GrandpaLevel1Test, HeStandsAtHisPostByTheMonitors) {
  EXPECT_EQ(W().Find("PosGrandPA"), nullptr) << "his marker is gone";
  world->RunSeconds(1.0f, kDt);
  EXPECT_EQ(pa->State, HumanPa::kWalk);
  EXPECT_TRUE(HumanPa::CameraPosition);
  EXPECT_LE(Flat(grandpa->transform.Position(), pa->DefaultPosition), HumanPa::kAtPost);
  EXPECT_LT(Flat(pa->DefaultPosition, W().Find("MonitorDesk")->transform.Position()), 2.0f);
}

TEST_F(GrandpaLevel1Test, AnAlarmTakesHimOutToTheYardAndBackToHisPost) {
  VariblesGlobal::GameMode = 0;  // he is sent, not chasing
  // The player has taken the bars off the front door and stands by the car.
  for (GameObject* obj : W().AllObjects()) {
    if (auto* gate = obj->GetComponent<engine::NavMeshGate>(); gate && obj->Name() == "FrontDoorBars") gate->SetClosed(false);
  }
  GameObject* player = W().Find("FPSController");
  auto* controller = player->GetComponent<engine::Collider>();
  controller->SetEnabled(false);
  const Vec3 yard(-83.0f, 0.9f, -66.0f);
  player->transform.SetPosition(yard);
  controller->SetEnabled(true);
  HumanPa::State2 = 1;
  world->Run(1, kDt);
  ASSERT_EQ(HumanPa::PositionGo, player->transform.Position());
  float walked = 0.0f;
  while (pa->State == HumanPa::kWalk && walked < 60.0f) {
    world->Run(1, kDt);
    walked += kDt;
  }
  ASSERT_EQ(pa->State, HumanPa::kSearch) << "stopped at " << grandpa->transform.Position().x << ", "
                                         << grandpa->transform.Position().z << " after " << walked << " s";
  EXPECT_GT(grandpa->transform.Position().z, -76.0f) << "out in the yard";
  EXPECT_FALSE(HumanPa::CameraPosition);
  // He searches, then goes home.
  bool home = false;
  for (float t = 0; t < 60.0f && !home; t += kDt) {
    world->Run(1, kDt);
    home = pa->State == HumanPa::kWalk && HumanPa::CameraPosition;
  }
  EXPECT_TRUE(home);
  EXPECT_LE(Flat(grandpa->transform.Position(), pa->DefaultPosition), HumanPa::kAtPost);
  VariblesGlobal::GameMode = 1;
}

// Puts the player's capsule (its middle) at `p`, with the controller off for the move.
void PlacePlayer(GameObject& player, const Vec3& p) {
  auto* controller = player.GetComponent<engine::Collider>();
  controller->SetEnabled(false);
  player.transform.SetPosition(p);
  controller->SetEnabled(true);
}

TEST_F(GrandpaLevel1Test, HeSeesThePlayerChasesAndCatchesHimThenGoesBackToHisPost) {
  // Grandma stays out of it: this catch is his.
  GameObject* grandma = W().Find("GrandMA");
  ASSERT_NE(grandma, nullptr);
  grandma->SetActive(false);
  VariblesGlobal::GameMode = 1;
  pa->TeleporteT(pa->DefaultPosition);
  pa->State = HumanPa::kWalk;
  HumanPa::PositionGo = pa->DefaultPosition;
  world->RunSeconds(0.5f, kDt);
  ASSERT_TRUE(HumanPa::CameraPosition);
  const int deaths = VariblesGlobal::Death;
  GameObject* player = W().Find("FPSController");
  ASSERT_NE(player, nullptr);

  // Ten metres behind him, by the east end of the room: out of his cone and too far for the
  // near rule, so he keeps facing his monitors.
  PlacePlayer(*player, Vec3(-92.0f, 0.9f, -85.5f));
  world->RunSeconds(1.0f, kDt);
  EXPECT_EQ(VariblesGlobal::PaSee, 0);
  EXPECT_TRUE(HumanPa::CameraPosition);
  EXPECT_EQ(pa->State, HumanPa::kWalk);

  // Six metres off, he notices him even behind his back.
  PlacePlayer(*player, Vec3(-96.0f, 0.9f, -84.5f));
  world->Run(2, kDt);
  ASSERT_EQ(VariblesGlobal::PaSee, 1);
  EXPECT_EQ(HumanPa::PositionGo, player->transform.Position());

  // The player dodges towards the dining table; grandpa follows him there.
  PlacePlayer(*player, Vec3(-98.0f, 0.9f, -84.2f));
  bool left = false;
  float chased = 0.0f;
  while (pa->State == HumanPa::kWalk && chased < 10.0f) {
    world->Run(1, kDt);
    chased += kDt;
    left = left || !HumanPa::CameraPosition;
  }
  ASSERT_EQ(pa->State, HumanPa::kAttack) << "at " << grandpa->transform.Position().x << ", "
                                         << grandpa->transform.Position().z << " after " << chased << " s";
  EXPECT_TRUE(left) << "he left his post for the player";
  EXPECT_LE(Flat(grandpa->transform.Position(), player->transform.Position()), Adversary::kCatchDistance + 0.1f);
  EXPECT_GT(Flat(grandpa->transform.Position(), pa->DefaultPosition), HumanPa::kAtPost);
  EXPECT_EQ(VariblesGlobal::PlayerHide, 1);
  EXPECT_TRUE(W().FindIncludingInactive("CameraGrandPA")->ActiveSelf());

  // The kick a second later, and four seconds on the player wakes in the bedroom with one
  // more death while grandpa stands at his post again.
  world->RunSeconds(1.1f, kDt);
  EXPECT_EQ(pa->State, HumanPa::kKnockedOut);
  EXPECT_EQ(VariblesGlobal::tCanvasBlood, 1);
  float down = 0.0f;
  while (pa->State == HumanPa::kKnockedOut && down < 6.0f) {
    world->Run(1, kDt);
    down += kDt;
  }
  ASSERT_EQ(pa->State, HumanPa::kWalk);
  EXPECT_NEAR(down, HumanPa::kKnockedOutSeconds, 0.2f);
  EXPECT_EQ(VariblesGlobal::Death, deaths + 1);
  EXPECT_EQ(VariblesGlobal::PlayerHide, 0);
  EXPECT_LT(engine::Distance(player->transform.Position(), W().Find("SpawnPoint")->transform.Position()), 1.0f);
  EXPECT_LT(Flat(grandpa->transform.Position(), pa->HumanPAPos), 0.05f);
  EXPECT_FALSE(W().FindIncludingInactive("CameraGrandPA")->ActiveSelf());

  // He still has the place of the catch in mind: he looks round there, then comes back and
  // stands guard by his monitors. The player upstairs is out of his sight all along.
  bool searched = false, home = false;
  for (float t = 0; t < 40.0f && !home; t += kDt) {
    world->Run(1, kDt);
    searched = searched || pa->State == HumanPa::kSearch;
    home = searched && pa->State == HumanPa::kWalk && HumanPa::CameraPosition;
  }
  EXPECT_TRUE(home);
  EXPECT_EQ(VariblesGlobal::PaSee, 0);
  EXPECT_LE(Flat(grandpa->transform.Position(), pa->DefaultPosition), HumanPa::kAtPost);
  world->RunSeconds(1.0f, kDt);
  EXPECT_EQ(pa->AnimT2, "idle");
  EXPECT_EQ(VariblesGlobal::Death, deaths + 1);
  grandma->SetActive(true);
}

// The stun gun's bolt, fired across the living room at grandpa by his monitors, enters his
// trigger and lays him down for 200 s where he stands.
TEST(GrandpaStunGunTest, TheBoltKnocksGrandpaOutForTwoHundredSeconds) {
  VariblesGlobal::ResetToProgramStart();
  HumanPa::CameraPosition = true;
  TestWorld w(GameContent());
  ASSERT_TRUE(w->LoadSceneNow("level1"));
  w.RunSeconds(1.0f, kDt);
  GameObject* grandpa = w->Find("GrandPA");
  ASSERT_NE(grandpa, nullptr);
  auto* pa = grandpa->GetComponent<HumanPa>();
  VariblesGlobal::GameMode = 0;  // he must not catch the player while he aims
  GameObject* player = w->Find("FPSController");
  auto* controller = player->GetComponent<engine::Collider>();
  controller->SetEnabled(false);
  player->transform.SetPosition(grandpa->transform.Position() + Vec3(4.5f, 0.9f, 0));
  controller->SetEnabled(true);
  auto result = testing_support::PlayScript(w.World(),
                                            "set VariblesGlobal.Ammo 1\n"
                                            "set VariblesGlobal.SelectObject \"Pistol\"\n"
                                            "frames 2\n"
                                            "look GrandPA\n"
                                            "ui IcoShoot\n"
                                            "expect VariblesGlobal.Ammo == 0\n"
                                            "wait 0.5\n"
                                            "expect GrandPA.State == 2\n"
                                            "expect animstate GrandPA == \"die\"\n",
                                            "stun.script", kDt);
  ASSERT_EQ(result.exitCode, 0) << result.message;
  EXPECT_NEAR(pa->TimerDie, HumanPa::kStunSeconds - 0.5f, 0.2f);
  const Vec3 lying = grandpa->transform.Position();
  w.RunSeconds(10.0f, kDt);
  EXPECT_EQ(pa->State, HumanPa::kStunned);
  EXPECT_LT(engine::Distance(grandpa->transform.Position(), lying), 0.05f);
  VariblesGlobal::ResetToProgramStart();
  HumanPa::PositionGo = HumanMa::PositionGo = Vec3(0.0f);
}

}  // namespace
}  // namespace game
