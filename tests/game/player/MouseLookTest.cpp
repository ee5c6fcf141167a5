// The touch look: drags on the look area turn the body and tilt the camera by the sensitivity,
// the pitch clamp, the freeze, smoothing, placements from scripts and the cursor lock.
#include "game/player/MouseLook.h"
#include "tests/game/player/MovementTestSupport.h"

#include <cmath>

namespace movement_test {
namespace {

using engine::Vec2;
using engine::Vec3;
using game::VariblesGlobal;

class MouseLookTest : public MovementTest {
 protected:
  // A drag on the look area by `delta` pixels in one frame, then time for it to arrive.
  void Drag(const Vec2& delta) {
    Vec2 start = Centre("TouchField") + Vec2(200, 0);
    Press(start);
    Move(start + delta);
    Release(start + delta);
    Run(2);
  }
  // Look input written straight in, one frame at a time (the binding switched off).
  void Look(const Vec2& pixels, int frames = 1) {
    Player().GetComponent<game::MoveScript>()->SetEnabled(false);
    for (int i = 0; i < frames; ++i) {
      Fpc().m_MouseLook.LookAxis = pixels;
      Run(1);
    }
    Fpc().m_MouseLook.LookAxis = Vec2(0);
    Player().GetComponent<game::MoveScript>()->SetEnabled(true);
  }
  // Facing +z, level.
  void Reset() {
    Place(Vec3(0, 0, -20), 0);
    View().SetLocalRotation(engine::IdentityQuat());
    Fpc().OnPlacementOverridden();
  }
  float ViewUp() { return View().Forward().y; }
};

TEST_F(MouseLookTest, ADragTurnsBySensitivityDegreesPerPixel) {
  struct Case {
    float sensitivity;
    Vec2 drag;
    float yaw;    // positive: to the right
    float pitch;  // negative: up
  } cases[] = {
      {0.4f, {10, 0}, 4.0f, 0.0f},
      {0.4f, {0, 10}, 0.0f, -4.0f},
      {1.0f, {-25, 0}, -25.0f, 0.0f},
      {3.0f, {5, -5}, 15.0f, 15.0f},
      {0.05f, {40, 20}, 2.0f, -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sensitivity << " " << c.drag.x << "," << c.drag.y);
    Reset();
    VariblesGlobal::Sensitivity = c.sensitivity;
    Drag(c.drag);
    EXPECT_NEAR(Yaw(), c.yaw, 1e-3f);
    EXPECT_NEAR(Pitch(), c.pitch, 1e-3f);
    // Turning right looks towards +x; dragging up looks up.
    if (c.yaw > 0) {
      EXPECT_GT(Player().transform.Forward().x, 0.0f);
    }
    if (c.pitch < 0) {
      EXPECT_GT(ViewUp(), 0.0f);
    }
    // The camera turns with the body and only tilts by itself.
    EXPECT_NEAR(engine::DeltaAngle(0, View().LocalEulerAngles().y), 0.0f, 1e-3f);
  }
}

TEST_F(MouseLookTest, PitchStopsAtTheLimitsHoweverFarTheDrag) {
  struct Case {
    const char* what;
    float minimumX, maximumX;
    Vec2 perFrame;
    int frames;
    float pitch;
  } cases[] = {
      {"long drag up", -90, 90, {0, 60}, 40, -90},
      {"long drag down", -90, 90, {0, -60}, 40, 90},
      {"one huge flick up", -90, 90, {0, 3000}, 1, -90},
      {"one huge flick down", -90, 90, {0, -1000}, 1, 90},
      {"just past the limit", -90, 90, {0, 230}, 1, -90},
      {"narrow limits up", -30, 60, {0, 500}, 3, -30},
      {"narrow limits down", -30, 60, {0, -500}, 3, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    Fpc().m_MouseLook.MinimumX = c.minimumX;
    Fpc().m_MouseLook.MaximumX = c.maximumX;
    Look(c.perFrame, c.frames);
    EXPECT_NEAR(Pitch(), c.pitch, 0.01f);
    // Dragging on past the limit keeps it there; dragging back leaves it at once.
    Look(c.perFrame, 5);
    EXPECT_NEAR(Pitch(), c.pitch, 0.01f);
    float back = c.perFrame.y > 0 ? -25.0f : 25.0f;  // 10 degrees the other way
    Look(Vec2(0, back));
    EXPECT_NEAR(Pitch(), c.pitch + (c.perFrame.y > 0 ? 10.0f : -10.0f), 0.01f);
  }
}

TEST_F(MouseLookTest, TheClampKeepsPitchWithinTheLimitsAndLeavesWAtOne) {
  game::MouseLook look;
  struct Case {
    float pitch, clamped;
  } cases[] = {{-170, -90}, {-120, -90}, {-90, -90}, {-45, -45}, {0, 0}, {30, 30}, {90, 90}, {135, 90}};
  for (const Case& c : cases) {
    engine::Quat q = look.ClampRotationAroundXAxis(engine::AngleAxis(c.pitch, engine::vec3::right));
    EXPECT_FLOAT_EQ(q.w, 1.0f) << c.pitch;
    EXPECT_NEAR(2.0f * engine::kRad2Deg * std::atan(q.x), c.clamped, 1e-3f) << c.pitch;
    EXPECT_NEAR(q.y, 0.0f, 1e-6f);
    EXPECT_NEAR(q.z, 0.0f, 1e-6f);
  }
}

TEST_F(MouseLookTest, WithLookControlOffADragDoesNothingAndNothingJumpsAfterwards) {
  Drag(Vec2(10, 0));
  ASSERT_NEAR(Yaw(), 4.0f, 1e-3f);
  VariblesGlobal::MouseLookControll = false;
  Vec2 start = Centre("TouchField") + Vec2(200, 0);
  Press(start);
  for (int i = 1; i <= 10; ++i) Move(start + Vec2(20.0f * float(i), 10.0f * float(i)));
  Release(start + Vec2(200, 100));
  Run(2);
  EXPECT_NEAR(Yaw(), 4.0f, 1e-3f);
  EXPECT_NEAR(Pitch(), 0.0f, 1e-3f);
  VariblesGlobal::MouseLookControll = true;
  Run(10);
  EXPECT_NEAR(Yaw(), 4.0f, 1e-3f) << "the frozen drag is not made up for";
  EXPECT_NEAR(Pitch(), 0.0f, 1e-3f);
  Drag(Vec2(10, 0));
  EXPECT_NEAR(Yaw(), 8.0f, 1e-3f);
}

TEST_F(MouseLookTest, SmoothLookEasesTowardsTheDraggedRotation) {
  Fpc().m_MouseLook.smooth = true;
  Fpc().m_MouseLook.smoothTime = 5;
  Look(Vec2(50, 0));  // 20 degrees
  float first = Yaw();
  EXPECT_GT(first, 0.5f);
  EXPECT_LT(first, 5.0f);  // one frame's worth of easing, not all of it
  RunSeconds(3.0f);
  EXPECT_NEAR(Yaw(), 20.0f, 0.05f);
}

TEST_F(MouseLookTest, AScriptedLookIsKeptByTheNextDrag) {
  // `look` turns body and camera from outside; the look goes on from there, not from the
  // rotations it had before.
  ASSERT_EQ(RunScript("look Crate\nframes 2\n"), "");
  float yaw = Yaw();
  float pitch = Pitch();
  EXPECT_NEAR(yaw, -90.0f, 1.0f);  // the crate lies to the west
  EXPECT_GT(pitch, 0.0f);          // and below the eyes
  Drag(Vec2(10, 0));
  EXPECT_NEAR(Yaw(), yaw + 4.0f, 1e-3f);
  EXPECT_NEAR(Pitch(), pitch, 1e-3f);
}

TEST_F(MouseLookTest, TheCursorLocksOnAMouseReleaseAndFreesOnEscape) {
  // Locked from the start: the look wants it.
  EXPECT_TRUE(engine::Cursor::Locked());
  EXPECT_TRUE(Fpc().m_MouseLook.m_cursorIsLocked);
  engine::Input::SetKey(engine::Key::Escape, true);
  Run(2);
  EXPECT_TRUE(engine::Cursor::Locked()) << "held, not yet released";
  engine::Input::SetKey(engine::Key::Escape, false);
  Run(1);
  EXPECT_FALSE(engine::Cursor::Locked());
  Run(5);
  EXPECT_FALSE(engine::Cursor::Locked());
  Vec2 at = Centre("TouchField");
  Press(at);
  EXPECT_FALSE(engine::Cursor::Locked()) << "a press alone does not lock";
  Release(at);
  EXPECT_TRUE(engine::Cursor::Locked());
  // A quick tap of Esc, down and up between two frames, frees it too.
  engine::Input::SetKey(engine::Key::Escape, true);
  engine::Input::SetKey(engine::Key::Escape, false);
  Run(1);
  EXPECT_FALSE(engine::Cursor::Locked()) << "a tap shorter than a frame";
  Press(at);
  Release(at);
  EXPECT_TRUE(engine::Cursor::Locked());
  // Switched off, the lock is given up at once and clicks no longer take it.
  Fpc().m_MouseLook.SetCursorLock(false);
  EXPECT_FALSE(engine::Cursor::Locked());
  Press(at);
  Release(at);
  Run(2);
  EXPECT_FALSE(engine::Cursor::Locked());
}

}  // namespace
}  // namespace movement_test
