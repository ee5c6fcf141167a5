// Grandma in the real chapter-1 house (content/): how she is built, the death counter she
// writes, and that she walks from her start to each of her five patrol points.
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/adversaries/HumanMa.h"
#include "game/core/VariblesGlobal.h"
#include "tests/game/adversaries/AdversaryTestSupport.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace game {
namespace {

using engine::GameObject;
using engine::Vec3;
using testing_support::GameContent;
using testing_support::TestWorld;

constexpr float kDt = 1.0f / 30.0f;

class GrandmaLevel1Test : public ::testing::Test {
 protected:
  // One load for the suite: the house's navmesh bake is big.
  static void SetUpTestSuite() {
    VariblesGlobal::ResetToProgramStart();
    world = std::make_unique<TestWorld>(GameContent());
    loaded = (*world)->LoadSceneNow("level1");
    world->Run(1, kDt);
  }
  static void TearDownTestSuite() {
    world.reset();
    VariblesGlobal::ResetToProgramStart();
    HumanMa::PositionGo = Vec3(0.0f);
  }
  void SetUp() override {
    ASSERT_TRUE(loaded);
    grandma = W().Find("GrandMA");
    ASSERT_NE(grandma, nullptr);
    ma = grandma->GetComponent<HumanMa>();
    ASSERT_NE(ma, nullptr);
  }

  static engine::World& W() { return world->World(); }

  static std::unique_ptr<TestWorld> world;
  static bool loaded;
  GameObject* grandma = nullptr;
  HumanMa* ma = nullptr;
};

std::unique_ptr<TestWorld> GrandmaLevel1Test::world;
bool GrandmaLevel1Test::loaded = false;

TEST_F(GrandmaLevel1Test, IsBuiltForDoorsTheStunGunAndTheCatch) {
  adversaries_test::ExpectBuiltForDoorsTheStunGunAndTheCatch(W(), *grandma, "CameraGrandMA", "CameraGrandPA");
  // She starts out for the dining table.
  EXPECT_EQ(HumanMa::PositionGo, W().Find("table45")->transform.Position());
  GameObject* skull = W().Find("IcoSkullText");
  ASSERT_NE(skull, nullptr);
  ASSERT_NE(skull->GetComponent<engine::Text>(), nullptr);
  EXPECT_EQ(skull->GetComponent<engine::Text>()->text, "0");
}

TEST_F(GrandmaLevel1Test, WalksFromHerStartToEachPatrolPoint) {
  VariblesGlobal::GameMode = 0;  // nobody to chase: this is about the way
  for (const char* name : {"table45", "ChairMainRoom", "pumpkin371", "kitchenFridge", "sideTable_4"}) {
    SCOPED_TRACE(name);
    ma->TeleporteT(ma->HumanMaPos);
    ma->State = HumanMa::kWalk;
    HumanMa::PositionGo = W().Find(name)->transform.Position();
    float walked = 0.0f;
    while (ma->State == HumanMa::kWalk && walked < 40.0f) {
      world->Run(1, kDt);
      walked += kDt;
    }
    EXPECT_EQ(ma->State, HumanMa::kSearch) << "stopped at " << grandma->transform.Position().x << ", "
                                           << grandma->transform.Position().z << " after " << walked << " s";
    EXPECT_LE(engine::Distance(grandma->transform.Position(), HumanMa::PositionGo), HumanMa::kArriveDistance);
    EXPECT_LT(grandma->transform.Position().y, 0.2f);  // on the ground floor all the way
  }
  VariblesGlobal::GameMode = 1;
}

}  // namespace
}  // namespace game
