// The look area and the held button: which finger they follow, what lies above the look area,
// and the binding that hands their values to the controller.
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "game/player/FixedButton.h"
#include "game/player/FixedTouchField.h"
#include "tests/game/player/MovementTestSupport.h"

namespace movement_test {
namespace {

using engine::Vec2;

class FixedTouchFieldTest : public MovementTest {
 protected:
  game::FixedTouchField& Field() { return *Object("TouchField").GetComponent<game::FixedTouchField>(); }
  game::FixedButton& Jump() { return *Object("JumpButton").GetComponent<game::FixedButton>(); }
  engine::Joystick& Joystick() { return *Object("Fixed Joystick").GetComponent<engine::Joystick>(); }
};

TEST_F(FixedTouchFieldTest, IsInvisibleYetTakesPresses) {
  const engine::Color c = Object("TouchField").GetComponent<engine::Image>()->color;
  EXPECT_EQ(c, (engine::Color{0.2f, 0.4f, 0.6f, 0.0f})) << "only the alpha goes";
  Press(Vec2(1200, 600));
  EXPECT_TRUE(Field().Pressed);
  EXPECT_EQ(Field().PointerId, 0);
  EXPECT_EQ(Field().PointerOld, Vec2(1200, 600));
}

TEST_F(FixedTouchFieldTest, MeasuresTheMoveOfItsOwnFingerEachFrame) {
  Press(Vec2(1200, 600));
  Move(Vec2(1210, 597));
  EXPECT_EQ(Field().TouchDist, Vec2(10, -3));
  Run(1);
  EXPECT_EQ(Field().TouchDist, Vec2(0)) << "a finger at rest moves nothing";
  // Several moves in one frame add up to where the finger ended.
  engine::Input::PointerMove(0, Vec2(1230, 600));
  engine::Input::PointerMove(0, Vec2(1250, 610));
  Run(1);
  EXPECT_EQ(Field().TouchDist, Vec2(40, 13));
  Release(Vec2(1250, 610));
  EXPECT_FALSE(Field().Pressed);
  EXPECT_EQ(Field().TouchDist, Vec2(0));
  // Once released, pointer moves are not looks.
  engine::Input::PointerMove(0, Vec2(1300, 650));
  Run(1);
  EXPECT_EQ(Field().TouchDist, Vec2(0));
}

TEST_F(FixedTouchFieldTest, FollowsTheLookFingerWhileAnotherWalks) {
  Vec2 stick = Centre("Fixed Joystick");
  Press(stick + Vec2(0, 100), 0);  // finger 0 walks
  Press(Vec2(1200, 600), 1);       // finger 1 looks
  EXPECT_TRUE(Joystick().Held());
  EXPECT_TRUE(Field().Pressed);
  EXPECT_EQ(Field().PointerId, 1);
  engine::Input::PointerMove(0, stick + Vec2(0, 140));
  engine::Input::PointerMove(1, Vec2(1215, 600));
  Run(1);
  EXPECT_EQ(Field().TouchDist, Vec2(15, 0)) << "the walking finger is not read";
  // The walking finger lifts first: the look finger is now first in the touch list, and the
  // look carries on smoothly from where it was.
  Release(stick + Vec2(0, 140), 0);
  Move(Vec2(1220, 602), 1);
  EXPECT_EQ(Field().TouchDist, Vec2(5, 2));
  Release(Vec2(1220, 602), 1);
  EXPECT_FALSE(Field().Pressed);
}

TEST_F(FixedTouchFieldTest, WithoutItsFingerInTheTouchListItReadsTheMouse) {
  // A press reported for a pointer the platform lists no touch for (a mouse that is not a
  // touch): the mouse position is read.
  engine::PointerEventData press;
  press.pointerId = 5;
  press.position = Vec2(100, 100);
  Field().OnPointerDown(press);
  engine::Input::PointerMove(0, Vec2(130, 90));  // the mouse moving, no button held
  Run(1);
  EXPECT_EQ(Field().TouchDist, Vec2(30, -10));
  Field().OnPointerUp(press);
  Run(1);
  EXPECT_EQ(Field().TouchDist, Vec2(0));
}

TEST_F(FixedTouchFieldTest, TheStickAndTheJumpButtonLieAboveTheLookArea) {
  Vec2 stick = Centre("Fixed Joystick");
  Press(stick);
  EXPECT_TRUE(Joystick().Held());
  EXPECT_FALSE(Field().Pressed);
  Release(stick);
  Vec2 jump = Centre("JumpButton");
  Press(jump);
  EXPECT_TRUE(Jump().Pressed);
  EXPECT_FALSE(Field().Pressed);
  EXPECT_TRUE(Fpc().JumpAxis);
  Release(jump);
  EXPECT_FALSE(Jump().Pressed);
  // A held button switched off lets go.
  Press(jump);
  Object("JumpButton").SetActive(false);
  EXPECT_FALSE(Jump().Pressed);
}

TEST_F(FixedTouchFieldTest, TheBindingHandsStickAndDragToTheController) {
  Stick(Vec2(0.3f, -0.4f));
  Vec2 at(1200, 600);
  Press(at);
  Move(at + Vec2(7, 4));
  EXPECT_EQ(Fpc().RunAxis, Vec2(0.3f, -0.4f));
  Run(1);  // the binding runs before the look area in this scene: a frame later
  EXPECT_EQ(Fpc().m_MouseLook.LookAxis, Vec2(7, 4));
  Run(1);
  EXPECT_EQ(Fpc().m_MouseLook.LookAxis, Vec2(0));
  Release(at + Vec2(7, 4));
  StickOff();
  Run(1);
  EXPECT_EQ(Fpc().RunAxis, Vec2(0));
}

}  // namespace
}  // namespace movement_test
