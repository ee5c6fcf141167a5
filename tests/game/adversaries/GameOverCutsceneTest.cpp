// The game-over cutscene in its scene: thirteen stages at most one a frame, the drag, the
// knock-over by a rigid body and the death panel, each exactly once.
#include "game/adversaries/chapter1granny1.h"
#include "game/adversaries/chapter1granny1granny.h"

#include "engine/core/EventLog.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/platform/PlatformTestSupport.h"
#include "tests/game/menus/MenuTestSupport.h"


namespace game {
namespace {

using engine::test::EventsNamed;
using menus_test::MenuTest;

// Loads the cutscene scene for each test. Tests either let it play or write its stage and timers
// directly to reach a moment quickly, and Count reads from the event log how often something
// happened.
class GameOverCutsceneTest : public MenuTest {
 protected:
  void SetUp() override { Load("gameover"); }
  chapter1granny1& View() { return *W().Find("ViewCamera")->GetComponent<chapter1granny1>(); }
  int Count(const std::string& event, const std::string& key, const std::string& value) {
    int n = 0;
    for (auto& e : EventsNamed(event)) n += e.fields.value(key, "") == value;
    return n;
  }
};

TEST_F(GameOverCutsceneTest, TheWholeSequencePlaysInOrderAndEndsInOneDeathPanel) {
  chapter1granny1& view = View();
  const engine::Vec3 start = W().Find("ViewCamera")->transform.Position();
  int lastStage = view.StateLook;
  // Stage 13 is the end. The limit of 40 s stops the loop if a stage gets stuck, and the time
  // check below then fails. Each of the thirteen stages may overrun by up to a frame, which is why
  // that check allows 13 * kDt.
  while (view.StateLook < 13 && W().time.time() < 40) {
    Step();
    ASSERT_LE(view.StateLook - lastStage, 1) << "at most one stage a frame";
    lastStage = view.StateLook;
  }
  // 23.34 s of stages, each ending in the first frame its timer is negative.
  EXPECT_NEAR(W().time.time(), 23.34f, 13 * kDt + 0.01f);

  // The drag: 17.5 s at 2 m/s along +x.
  EXPECT_EQ(view.StateAddForce, 1);
  EXPECT_EQ(view.StateDeath, 1);
  // 17.5 s at 2 m/s is 35 m. The tolerance is the distance covered in two frames.
  EXPECT_NEAR(view.CamPos.x - start.x, 35.0f, 2 * 2 * kDt);
  EXPECT_EQ(chapter1granny1granny::Action, 1);
  EXPECT_EQ(W().Find("GrannyGameOver")->GetComponent<chapter1granny1granny>()->AnimT2, "attack");

  // The counts are taken three seconds after the end, so a stage that kept repeating its sound or
  // panel would show up as more than one.
  RunSeconds(3.0f);
  EXPECT_EQ(Count("instantiated", "resource", "UI/PanelDeath"), 1);
  EXPECT_EQ(Count("instantiated", "resource", "sound/kickSound"), 1);
  EXPECT_EQ(Count("instantiated", "resource", "soundHuman/SoundGrannyLaught2"), 1);
  EXPECT_EQ(Count("instantiated", "resource", "sound/deadman"), 1);
  // A body added again in each frame of the knock-over would make this more than one.
  EXPECT_EQ(W().Find("ViewCamera")->GetComponents<engine::Rigidbody>().size(), 1u);
  ASSERT_NE(W().Find("mPanelDead"), nullptr);
  EXPECT_EQ(W().Find("mPanelDead")->transform.Parent(), &W().Find("Canvas")->transform);
}

TEST_F(GameOverCutsceneTest, ALongFrameAdvancesOneStageAndTheShortStageIsNeverSkipped) {
  chapter1granny1& view = View();
  // Starts just before the end of stage 7, with 0.01 s left, so that one frame of 0.3 s could run
  // through stage 8 as well if time were carried over.
  view.StateLook = 7;
  view.TimerLook[7] = 0.01f;
  world->Run(1, 0.3f);  // far longer than stage 7's rest and all of stage 8
  EXPECT_EQ(view.StateLook, 8) << "what is left of the frame is not carried over";
  EXPECT_FLOAT_EQ(view.TimerLook[8], 0.04f) << "stage 8's clock has not started";
  world->Run(1, 0.3f);
  EXPECT_EQ(view.StateLook, 9) << "stage 8 had its own frame";
  EXPECT_FLOAT_EQ(view.TimerLook[9], 1.0f);
}

TEST_F(GameOverCutsceneTest, TheViewIsPlacedUntilStageNineThenFallsUnderTheKick) {
  chapter1granny1& view = View();
  engine::GameObject* camera = W().Find("ViewCamera");
  // Straight to the knock-over, as if the drag had run.
  for (int s = 0; s < 9; ++s) view.TimerLook[size_t(s)] = 0;
  while (view.StateLook < 9) Step();
  // A height the test picks itself, so the camera can only be there if it is placed from CamPos.
  view.CamPos.y = 1.2f;
  Step();
  EXPECT_NEAR(camera->transform.Position().y, 1.2f, 1e-4f) << "held at CamPos";
  while (view.StateLook < 10) Step();
  ASSERT_NE(camera->GetComponent<engine::Rigidbody>(), nullptr);
  engine::Vec3 kicked = camera->transform.Position();
  RunSeconds(0.8f);
  engine::Vec3 fallen = camera->transform.Position();
  EXPECT_LT(fallen.y, kicked.y - 0.5f) << "it falls";
  // Multiplying by (1, 0, 1) drops the height, so the fall does not count as sideways movement.
  EXPECT_GT(engine::Distance(fallen * engine::Vec3(1, 0, 1), kicked * engine::Vec3(1, 0, 1)), 0.3f) << "knocked sideways";
  EXPECT_EQ(view.StateAddForce, 1);
}

TEST_F(GameOverCutsceneTest, GrandmaTurnsATenthOfTheWayToTheViewEachFrame) {
  engine::GameObject* granny = W().Find("GrannyGameOver");
  engine::GameObject* camera = W().Find("ViewCamera");
  granny->transform.SetRotation(engine::Euler(0, 90, 0));
  auto* figure = granny->GetComponent<chapter1granny1granny>();
  // Called directly instead of running a frame, so exactly one turning step is taken and nothing
  // else moves.
  figure->Update();
  engine::Quat target = engine::LookRotation(camera->transform.Position() - granny->transform.Position());
  engine::Quat expected = engine::Slerp(engine::Euler(0, 90, 0), target, 0.1f);
  engine::Quat got = granny->transform.Rotation();
  // A quaternion and its negative are the same rotation, so the dot product may come out as 1 or
  // -1. Its absolute value is 1 when the two agree.
  EXPECT_NEAR(std::abs(glm::dot(got, expected)), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace game
