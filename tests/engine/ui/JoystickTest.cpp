/*
 * Checks how the on-screen stick turns a finger, keys, a gamepad or a script into one direction of
 * length 0 to 1. The offset of a press from the centre is divided by the base's radius and cut at
 * the rim, and the knob is drawn to match. The tests feed input through the fixture or through
 * Input, then read Direction and where the knob stands. Upwards is positive y. The finger that
 * pressed the base keeps the stick until it is released or the stick is hidden.
 */
#include "engine/ui/Joystick.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using ui_test::UiWorldTest;

class JoystickTest : public UiWorldTest {
 protected:
  Joystick& Stick() { return *Object("Fixed Joystick").GetComponent<Joystick>(); }
  // Lays out first, so the knob's place reflects the latest direction.
  Vec2 KnobOffset() {
    Events().Layout();
    return Centre("Knob") - Centre("Fixed Joystick");
  }
};

TEST_F(JoystickTest, APressOnTheBaseGivesAVectorOfAtMostOneAndZeroOnRelease) {
  Vec2 centre = Centre("Fixed Joystick");  // base of 300 px: radius 150
  EXPECT_EQ(Stick().Direction(), Vec2(0));
  // 75 of the radius of 150 gives 0.5.
  Press(centre + Vec2(75, 0));
  EXPECT_NEAR(Stick().Direction().x, 0.5f, 1e-4);
  EXPECT_NEAR(Stick().Direction().y, 0.0f, 1e-4);
  EXPECT_TRUE(Stick().Held());
  Move(centre + Vec2(0, 600));  // far past the rim, even off the base
  EXPECT_NEAR(glm::length(Stick().Direction()), 1.0f, 1e-4);
  EXPECT_NEAR(Stick().Direction().y, 1.0f, 1e-4);
  EXPECT_NEAR(KnobOffset().y, 150.0f, 1e-3);  // the knob follows, stopping at the rim
  // Down and left in equal parts, about 424 px away: cut to length 1, each part is -0.707.
  Move(centre + Vec2(-300, -300));
  EXPECT_NEAR(glm::length(Stick().Direction()), 1.0f, 1e-4);
  EXPECT_NEAR(Stick().Direction().x, -std::sqrt(0.5f), 1e-4);
  Release(centre + Vec2(-300, -300));
  EXPECT_EQ(Stick().Direction(), Vec2(0));
  EXPECT_EQ(KnobOffset(), Vec2(0));
  EXPECT_FALSE(Stick().Held());
}

TEST_F(JoystickTest, OneFingerDrivesItWhileAnotherLooksAround) {
  Vec2 centre = Centre("Fixed Joystick");
  Press(centre + Vec2(0, 150), 1);
  Press(Vec2(1500, 700), 2);  // the look finger lands on the touch field
  Move(Vec2(1200, 700), 2);
  EXPECT_NEAR(Stick().Direction().y, 1.0f, 1e-4);
  // Lifting the second finger must not let go of the stick the first one holds.
  Release(Vec2(1200, 700), 2);
  EXPECT_NEAR(Stick().Direction().y, 1.0f, 1e-4);
  Release(centre, 1);
  EXPECT_EQ(Stick().Direction(), Vec2(0));
}

TEST_F(JoystickTest, KeysGamepadAndScriptsDriveItToo) {
  struct Case {
    std::vector<Key> keys;
    Vec2 expected;
  } cases[] = {
      {{Key::W}, {0, 1}},
      {{Key::S}, {0, -1}},
      {{Key::Left}, {-1, 0}},
      {{Key::D}, {1, 0}},
      {{Key::W, Key::D}, {std::sqrt(0.5f), std::sqrt(0.5f)}},  // diagonals are not faster
      {{Key::Up, Key::Down}, {0, 0}},
      {{}, {0, 0}},
  };
  for (const Case& c : cases) {
    for (Key k : c.keys) Input::SetKey(k, true);
    w.Run(1);
    EXPECT_NEAR(Stick().Direction().x, c.expected.x, 1e-4);
    EXPECT_NEAR(Stick().Direction().y, c.expected.y, 1e-4);
    // Keys are let go so that the next case starts from none held.
    for (Key k : c.keys) Input::SetKey(k, false);
  }
  Input::SetGamepadStick(Vec2(0.6f, 0.8f));
  EXPECT_NEAR(Stick().Direction().y, 0.8f, 1e-4);
  // Longer than 1, so it is cut to (1, 0); the (0.6, 0.8) before it has length 1 and passes
  // unchanged.
  Input::SetGamepadStick(Vec2(3, 0));
  EXPECT_NEAR(Stick().Direction().x, 1.0f, 1e-4);
  Input::SetGamepadStick(Vec2(0));
  // A script's vector wins over everything, clamped like the rest.
  Input::SetScriptedJoystick(Vec2(0, 2));
  // The finger alone would give (1, 0), so reading (0, 1) shows the script winning.
  Press(Centre("Fixed Joystick") + Vec2(150, 0));
  EXPECT_EQ(Stick().Direction(), Vec2(0, 1));
  EXPECT_NEAR(KnobOffset().y, 150.0f, 1e-3);
  // Ends the script's hold. The finger is still down at the rim, so its (1, 0) comes through at
  // once.
  Input::SetScriptedJoystick(std::nullopt);
  EXPECT_NEAR(Stick().Direction().x, 1.0f, 1e-4);
}

TEST_F(JoystickTest, DeadZoneAndAHiddenStick) {
  // A share of the radius: 0.1 reads as zero, while 60 of 150 reads as the full 0.4 and is not
  // rescaled from the edge of the zone.
  Stick().deadZone = 0.2f;
  Vec2 centre = Centre("Fixed Joystick");
  Press(centre + Vec2(15, 0));  // 0.1 of the radius
  EXPECT_EQ(Stick().Direction(), Vec2(0));
  Move(centre + Vec2(60, 0));
  EXPECT_NEAR(Stick().Direction().x, 0.4f, 1e-4);
  // Hidden while held (the player hides): it lets go and reads zero.
  Object("Fixed Joystick").SetActive(false);
  EXPECT_EQ(Stick().Direction(), Vec2(0));
  // The finger never lifted, yet showing the stick again does not resume the old press.
  Object("Fixed Joystick").SetActive(true);
  EXPECT_FALSE(Stick().Held());
  EXPECT_EQ(Stick().Direction(), Vec2(0));
}
