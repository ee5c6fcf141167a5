// The character-info scene: grandma alone on the turntable first, turning at 40 degrees a
// second in her walking pose; each choice shows one figure, the son's none.
#include "game/menus/ChInfoDog.h"
#include "game/menus/ChInfoMa.h"
#include "game/menus/ChInfoPa.h"

#include "engine/anim/Animator.h"
#include "tests/game/menus/MenuTestSupport.h"

#include <cmath>

namespace game {
namespace {

using menus_test::MenuTest;

class CharacterInfoTest : public MenuTest {
 protected:
  void SetUp() override { Load("infocharacter"); }
  // Find sees active objects only, so a hidden figure and a name the scene does not have both
  // count as not shown.
  bool Shown(const char* figure) { return W().Find(figure) != nullptr; }
  // Looks at hidden figures and inactive children too, so a pose can be read whether or not the
  // figure is on stage; the figure and its Animator must exist, since neither pointer is checked.
  std::string Pose(const char* figure) {
    return W().FindIncludingInactive(figure)->GetComponentInChildren<engine::Animator>(true)->ActiveState();
  }
};

TEST_F(CharacterInfoTest, GrandmaShowsFirstTurningAtFortyDegreesASecondInHerWalk) {
  EXPECT_TRUE(Shown("GrandMA"));
  EXPECT_FALSE(Shown("GrandPA"));
  EXPECT_FALSE(Shown("DogGrandPa"));
  EXPECT_FALSE(W().FindIncludingInactive("CameraGrandMA")->ActiveSelf()) << "her own camera is off";
  auto* ma = W().Find("GrandMA")->GetComponent<ChInfoMa>();
  EXPECT_EQ(ma->AnimT2, "walk");
  EXPECT_EQ(ma->StepSound->volume, 0.0f) << "her steps are silent";

  float before = ma->Yrot;
  RunSeconds(2.0f);
  // 2 s at 40 degrees a second. One frame turns her about 0.67 degrees, so the tolerance of 0.5
  // does not forgive a frame too many or too few.
  EXPECT_NEAR(ma->Yrot - before, 80.0f, 0.5f);
  // Yrot may run past a full turn and is wrapped before the comparison: 400 would be compared as
  // 40.
  EXPECT_NEAR(W().Find("GrandMA")->transform.EulerAngles().y, std::fmod(ma->Yrot, 360.0f), 0.01f);
  EXPECT_EQ(Pose("GrandMA"), "walk");
}

TEST_F(CharacterInfoTest, EachChoiceShowsOneFigureWalkingAndTheSonEmptiesTheStage) {
  Click("ButtonDog");
  EXPECT_FALSE(Shown("GrandMA"));
  EXPECT_TRUE(Shown("DogGrandPa"));
  Step(20);
  auto* dog = W().Find("DogGrandPa")->GetComponent<ChInfoDog>();
  EXPECT_EQ(dog->AnimT2, "isWalking2");
  EXPECT_EQ(dog->StepSound->volume, 0.35f) << "the dog keeps its steps";
  EXPECT_FALSE(W().FindIncludingInactive("CameraDogPA")->ActiveSelf());

  Click("ButtonGrandpa");
  EXPECT_TRUE(Shown("GrandPA"));
  EXPECT_FALSE(Shown("DogGrandPa"));
  EXPECT_EQ(W().Find("GrandPA")->GetComponent<ChInfoPa>()->StepSound->volume, 0.0f);

  Click("ButtonSon");
  EXPECT_FALSE(Shown("GrandMA"));
  EXPECT_FALSE(Shown("GrandPA"));
  EXPECT_FALSE(Shown("DogGrandPa"));
}

TEST_F(CharacterInfoTest, ChoosingAFigureAgainSetsItsWalkAnew) {
  auto* ma = W().Find("GrandMA")->GetComponent<ChInfoMa>();
  ma->SetAnimate("idle");
  // Half a second, enough for the Animator to be in the new pose before it is read.
  Step(30);
  EXPECT_EQ(Pose("GrandMA"), "idle");
  Click("ButtonGrandma");  // hides all, then shows her: she is activated again
  Step(30);
  EXPECT_EQ(ma->AnimT2, "walk");
  EXPECT_EQ(Pose("GrandMA"), "walk");
}

}  // namespace
}  // namespace game
