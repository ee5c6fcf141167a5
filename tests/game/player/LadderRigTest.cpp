// The ladder and its climbing rig: a tap from the ground floor starts the climb at the rig's
// fixed point; the rig rises to 6 m at most, drifts ever faster, then delivers the player at
// "tp_ladder" and removes itself.
#include "engine/physics/CharacterController.h"
#include "engine/platform/PreferenceStore.h"
#include "game/fixtures/ladder.h"
#include "game/player/CameraLadderDefaultPos.h"
#include "tests/game/player/HidingTestSupport.h"

#include <vector>

namespace game::hiding_test {
namespace {

using engine::Vec3;

const Vec3 kRigPoint(-89.54f, 2.2f, -90.31f);

class LadderRigTest : public HidingRoomTest {
 protected:
  ladder& Ladder() { return Get<ladder>("Ladder"); }
  engine::GameObject* Rig() { return w->Find(ladder::kRig); }
  engine::GameObject& Player() { return Object("FPSController"); }
  void PutPlayer(const Vec3& at) {
    auto* controller = Player().GetComponent<engine::CharacterController>();
    controller->SetEnabled(false);
    Player().transform.SetPosition(at);
    controller->SetEnabled(true);
  }
  // A rig made by hand where a test wants it.
  CameraLadderDefaultPos& MakeRig(const Vec3& at) {
    engine::GameObject* rig = w->Instantiate(ladder::kRig, at, engine::Euler(0, 90, 0));
    EXPECT_NE(rig, nullptr);
    rig->SetName(ladder::kRig);
    w.Run(1, kFrame);  // starts: Ypos from its height
    return *rig->GetComponent<CameraLadderDefaultPos>();
  }
};

TEST_F(LadderRigTest, ATapFromDownstairsStartsTheClimbAtTheFixedPointFacingTheLadder) {
  Vec3 foot = Player().transform.Position();
  Tap(Ladder());
  engine::GameObject* rig = Rig();
  ASSERT_NE(rig, nullptr);
  EXPECT_LT(engine::Distance(rig->transform.Position(), kRigPoint), 0.05f) << "a frame of climb at most";
  EXPECT_GT(glm::dot(rig->transform.Forward(), Vec3(1, 0, 0)), 0.999f) << "turned 90 degrees: facing +x";
  EXPECT_EQ(engine::Camera::Drawing(), rig->GetComponent<engine::Camera>());
  EXPECT_EQ(engine::Prefs().GetInt(ladder::kPacingKey), 1);

  // A second tap during the climb does not start it over.
  Tap(Ladder());
  int rigs = 0;
  for (engine::GameObject* o : w->AllObjects()) rigs += o->GetComponent<CameraLadderDefaultPos>() != nullptr;
  EXPECT_EQ(rigs, 1);

  // The player waits at the foot while the view climbs, then stands upstairs.
  w.RunSeconds(3.8f, kFrame);
  EXPECT_NE(Rig(), nullptr);
  EXPECT_LT(engine::Distance(Player().transform.Position(), foot), 0.05f);
  w.RunSeconds(0.3f, kFrame);
  EXPECT_EQ(Rig(), nullptr);
  EXPECT_LT(engine::Distance(Player().transform.Position(), Object("tp_ladder").transform.Position()), 1e-3f);
  EXPECT_TRUE(Player().GetComponent<engine::CharacterController>()->Enabled());
  EXPECT_EQ(engine::Camera::Drawing(), &PlayerView());
}

TEST_F(LadderRigTest, ATapUpstairsOnlyCounts) {
  for (float y : {3.0f, 5.1f}) {
    PutPlayer(Vec3(0, y, 0));
    w.Run(1, kFrame);
    Ladder().TakeObject();
    w.Run(1, kFrame);
    EXPECT_EQ(Rig(), nullptr) << "standing at y " << y;
  }
  EXPECT_EQ(engine::Prefs().GetInt(ladder::kPacingKey), 2);
}

TEST_F(LadderRigTest, TheRigRisesToSixMetresAndDriftsEverFaster) {
  CameraLadderDefaultPos& rig = MakeRig(Vec3(0, 5.0f, 0));
  rig.TimeLeft = 100.0f;  // keep it climbing
  engine::Transform& t = rig.GetTransform();
  std::vector<float> xs{t.Position().x};
  std::vector<float> ys{t.Position().y};
  for (int i = 0; i < 200; ++i) {
    w.Run(1, kFrame);
    xs.push_back(t.Position().x);
    ys.push_back(t.Position().y);
  }
  // 0.9 m/s while below 6 m, then it holds its height.
  EXPECT_NEAR(ys[50], 5.0f + 0.9f * 50 * kFrame, 0.02f);
  EXPECT_GE(ys.back(), 6.0f);
  EXPECT_LE(ys.back(), 6.0f + 0.9f * kFrame + 1e-4f);
  EXPECT_FLOAT_EQ(ys.back(), ys[ys.size() - 50]);
  // Each frame's step sideways grows by 0.003 x frame time.
  for (size_t i = 2; i < xs.size(); ++i) {
    float step = xs[i] - xs[i - 1], before = xs[i - 1] - xs[i - 2];
    ASSERT_NEAR(step - before, 0.003f * kFrame, 1e-5f) << "frame " << i;
  }
  EXPECT_NEAR(rig.Xpos, 0.003f * kFrame * 201, 1e-5f);
}

TEST_F(LadderRigTest, ARigStartedAboveSixMetresHoldsItsHeightButStillDriftsAndDelivers) {
  CameraLadderDefaultPos& rig = MakeRig(Vec3(0, 7.0f, 0));
  float startX = rig.GetTransform().Position().x;
  w.RunSeconds(3.5f, kFrame);
  ASSERT_NE(Rig(), nullptr);
  EXPECT_FLOAT_EQ(Rig()->transform.Position().y, 7.0f);
  EXPECT_GT(Rig()->transform.Position().x, startX + 0.1f);
  w.RunSeconds(0.6f, kFrame);
  EXPECT_EQ(Rig(), nullptr);
  EXPECT_LT(engine::Distance(Player().transform.Position(), Object("tp_ladder").transform.Position()), 1e-3f);
}

TEST_F(LadderRigTest, WithoutAnArrivalPointTheRigStillGoesAndTheViewReturns) {
  w->Destroy(&Object("tp_ladder"));
  w.Run(1, kFrame);
  Vec3 foot = Player().transform.Position();
  MakeRig(kRigPoint);
  w.RunSeconds(4.2f, kFrame);
  EXPECT_EQ(Rig(), nullptr);
  EXPECT_LT(engine::Distance(Player().transform.Position(), foot), 0.05f);
  EXPECT_EQ(engine::Camera::Drawing(), &PlayerView());
}

// The game's own rig (content/resources/CameraLaddern) draws over the player's view and over
// a hiding place's camera.
TEST(HouseClimbingRig, DrawsOverEveryOtherCamera) {
  testing_support::TestWorld w(testing_support::GameContent());
  engine::GameObject* player = w->Instantiate("Player/FPSController", Vec3(0, 0.9f, 0), engine::IdentityQuat());
  engine::GameObject* cabinet = w->Instantiate("Build/Cabinet", Vec3(0, 0, 3), engine::IdentityQuat());
  ASSERT_TRUE(player && cabinet);
  w.Run(2);
  cabinet->GetComponentInChildren<engine::Camera>()->SetEnabled(true);
  engine::GameObject* rig = w->Instantiate(ladder::kRig, kRigPoint, engine::Euler(0, 90, 0));
  ASSERT_NE(rig, nullptr);
  ASSERT_NE(rig->GetComponent<CameraLadderDefaultPos>(), nullptr);
  EXPECT_EQ(engine::Camera::Drawing(), rig->GetComponent<engine::Camera>());
}

}  // namespace
}  // namespace game::hiding_test
