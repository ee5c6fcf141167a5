// Walking, falling, jumping, footsteps, the camera's bob and dip, and pushing loose things, on
// the movement course with the player driven through the joystick and the touch controls.
#include "engine/physics/Rigidbody.h"
#include "game/player/FixedButton.h"
#include "tests/game/player/MovementTestSupport.h"

#include <algorithm>
#include <set>

namespace movement_test {
namespace {

using engine::Vec2;
using engine::Vec3;
using game::VariblesGlobal;

engine::Vec3 Flat(const Vec3& v) { return Vec3(v.x, 0, v.z); }

using FirstPersonControllerTest = MovementTest;

TEST_F(FirstPersonControllerTest, RunsAtTheSpeedOfItsStanceAndEnergyDrink) {
  struct Case {
    bool standing;
    float energy;
    float speed;
  } cases[] = {{true, 0.0f, 4.0f}, {false, 0.0f, 2.0f}, {true, 2.0f, 6.0f}, {false, 2.0f, 3.0f}};
  ASSERT_FALSE(Fpc().m_IsWalking);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "standing " << c.standing << ", energy " << c.energy);
    VariblesGlobal::PositionUP = c.standing;
    VariblesGlobal::EnergySpeed = c.energy;
    Place(Vec3(0, 0, -20), 0);
    Stick(Vec2(0, 1));
    RunSeconds(0.5f);  // up to speed
    Vec3 from = Player().transform.Position();
    RunSeconds(1.0f);
    Vec3 moved = Player().transform.Position() - from;
    StickOff();
    EXPECT_FLOAT_EQ(Fpc().m_RunSpeed, c.speed);
    EXPECT_NEAR(moved.z, c.speed, 0.05f);
    EXPECT_NEAR(moved.x, 0.0f, 1e-3f);
    EXPECT_NEAR(moved.y, 0.0f, 0.01f);
    EXPECT_NEAR(glm::length(Flat(CC().Velocity())), c.speed, 0.01f);
  }
}

TEST_F(FirstPersonControllerTest, ADiagonalStickIsNoFasterThanAStraightOne) {
  struct Case {
    const char* what;
    Vec2 input;
    bool bypassJoystick;  // written straight into RunAxis, longer than 1
  } cases[] = {
      {"straight", {0, 1}, false},
      {"full diagonal", {1, 1}, false},
      {"diagonal longer than one", {1, 1}, true},
      {"sideways", {-1, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Place(Vec3(0, 0, -20), 0);
    Player().GetComponent<game::MoveScript>()->SetEnabled(!c.bypassJoystick);
    if (c.bypassJoystick) Fpc().RunAxis = c.input;
    else Stick(c.input);
    RunSeconds(0.5f);
    Vec3 from = Player().transform.Position();
    RunSeconds(1.0f);
    Vec3 moved = Flat(Player().transform.Position() - from);
    StickOff();
    Fpc().RunAxis = Vec2(0);
    Player().GetComponent<game::MoveScript>()->SetEnabled(true);
    EXPECT_NEAR(glm::length(moved), 4.0f, 0.05f);
    Vec2 along = glm::normalize(c.input);
    EXPECT_NEAR(moved.x, along.x * 4.0f, 0.05f);  // facing +z: stick x is +x
    EXPECT_NEAR(moved.z, along.y * 4.0f, 0.05f);
    EXPECT_LE(glm::length(Fpc().m_Input), 1.0f + 1e-6f);
  }
}

TEST_F(FirstPersonControllerTest, StandingStillMakesNoFootstepsAndNoBob) {
  Place(Vec3(0, 0, -20), 0);
  size_t mark = LogMark();
  Vec3 camera = View().LocalPosition();
  RunSeconds(2.0f);
  EXPECT_TRUE(PlayerSounds(mark).empty());
  EXPECT_NEAR(glm::length(View().LocalPosition() - camera), 0.0f, 1e-4f);
  EXPECT_NEAR(View().LocalPosition().y, 0.7f, 1e-4f);
  EXPECT_TRUE(CC().IsGrounded());
}

TEST_F(FirstPersonControllerTest, WalkingOffALedgeFallsFromRestThenLandsWithASound) {
  Place(Vec3(21, 2, 0), 90);  // on the ledge's top, facing its +x edge
  ASSERT_NEAR(Player().transform.Position().y, 2.9f, 0.02f);
  ASSERT_TRUE(CC().IsGrounded());
  size_t mark = LogMark();
  Stick(Vec2(0, 1));
  // Until the capsule leaves the ground it is pushed down onto it.
  int guard = 0;
  while (Fpc().m_PreviouslyGrounded && guard++ < 200) {
    EXPECT_FLOAT_EQ(Fpc().m_MoveDir.y, -Fpc().m_StickToGroundForce);
    Run(1);
  }
  ASSERT_FALSE(Fpc().m_PreviouslyGrounded);
  EXPECT_FALSE(Fpc().m_Jumping);
  EXPECT_EQ(Fpc().m_MoveDir.y, 0.0f) << "the fall starts from rest";
  EXPECT_GT(Player().transform.Position().x, 23.0f);
  // Then gravity (twice the world's) builds up until it lands; the frame that lands notices it.
  float fall = 0;
  while (!CC().IsGrounded() && guard++ < 400) {
    Run(1);
    if (!CC().IsGrounded()) {
      EXPECT_LE(Fpc().m_MoveDir.y, fall);
      fall = Fpc().m_MoveDir.y;
    }
  }
  EXPECT_LT(fall, -4.0f);  // 2 m at 2 g: about 6 m/s at the bottom
  float stepCycleAtLanding = Fpc().m_StepCycle;
  EXPECT_EQ(Fpc().m_MoveDir.y, 0.0f);
  EXPECT_NEAR(Player().transform.Position().y, 0.9f, 0.02f);
  std::vector<std::string> sounds = PlayerSounds(mark);
  ASSERT_FALSE(sounds.empty());
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "thud"), 1);
  EXPECT_NEAR(Fpc().m_NextStep, stepCycleAtLanding + 0.5f, 1e-4f);
  // The next footstep comes no sooner than half a step-cycle unit after the landing.
  size_t landed = LogMark();
  guard = 0;
  while (PlayerSounds(landed).empty() && guard++ < 200) Run(1);
  ASSERT_EQ(PlayerSounds(landed).size(), 1u);
  EXPECT_EQ(PlayerSounds(landed)[0].substr(0, 4), "step");
  EXPECT_GE(Fpc().m_StepCycle, stepCycleAtLanding + 0.5f);
  StickOff();
}

TEST_F(FirstPersonControllerTest, TwoFootstepsInARowNeverPlayTheSameClip) {
  Place(Vec3(-30, 0, -25), 45);  // a clear line past the crate, the board and the wall
  size_t mark = LogMark();
  Stick(Vec2(0, 1));
  RunSeconds(24.0f);  // about 96 m: some thirty steps
  StickOff();
  std::vector<std::string> steps = PlayerSounds(mark);
  ASSERT_GE(steps.size(), 25u);
  std::set<std::string> used(steps.begin(), steps.end());
  EXPECT_EQ(used, (std::set<std::string>{"step1", "step2", "step3", "step4"}));
  for (size_t i = 1; i < steps.size(); ++i) EXPECT_NE(steps[i], steps[i - 1]) << "step " << i;
  // The clip played last is parked at the front, out of the next draw.
  EXPECT_EQ(Fpc().m_FootstepSounds[0].name, steps.back());
  // Steps follow the step interval: (4 m/s + 4 × 0.7) per second over 5 units a step.
  EXPECT_NEAR(float(steps.size()) / 24.0f, 6.8f / 5.0f, 0.1f);
}

TEST_F(FirstPersonControllerTest, PushesALooseCrateItWalksIntoButNotABoardItStandsOn) {
  // Into the crate at (-10, *, 0) from 2 m in front of it.
  // The first touch at 4 m/s gives the 1 kg crate an impulse of 0.4 N s: up to 0.4 m/s ahead.
  Vec3 crate = Object("Crate").transform.Position();
  auto* body = Object("Crate").GetComponent<engine::Rigidbody>();
  Place(Vec3(-10, 0, -2), 0);
  Stick(Vec2(0, 1));
  float fastest = 0;
  for (int i = 0; i < 60; ++i) {
    Run(1);
    fastest = std::max(fastest, body->Velocity().z);
  }
  StickOff();
  RunSeconds(1.0f);
  Vec3 crateMoved = Object("Crate").transform.Position() - crate;
  // Floor friction takes some of it within the same physics step.
  EXPECT_LE(fastest, 0.1f * 4.0f / 1.0f + 0.02f);
  EXPECT_GT(fastest, 0.15f);
  EXPECT_GT(crateMoved.z, 0.005f) << "pushed ahead";
  EXPECT_NEAR(crateMoved.x, 0.0f, 0.05f);

  // Walking across the loose board, touching it only from above, leaves it where it lies.
  Vec3 board = Object("Pallet").transform.Position();
  Place(Vec3(-10, 0.3f, -11.3f), 0);
  ASSERT_EQ(Fpc().m_CollisionFlags, int(engine::CollisionBelow));
  Stick(Vec2(0, 1));
  Run(30);  // 2 m across
  StickOff();
  RunSeconds(0.5f);
  EXPECT_LT(glm::length(Object("Pallet").transform.Position() - board), 0.01f);
}

TEST_F(FirstPersonControllerTest, TheJumpButtonAndTheSpaceKeyJump) {
  enum class How { HoldButton, TapButton, Space };
  for (How how : {How::HoldButton, How::TapButton, How::Space}) {
    SCOPED_TRACE(int(how));
    Place(Vec3(0, 0, -20), 0);
    size_t mark = LogMark();
    float ground = Player().transform.Position().y;
    Vec2 button = Centre("JumpButton");
    switch (how) {
      case How::HoldButton:
        Press(button);
        EXPECT_TRUE(Object("JumpButton").GetComponent<game::FixedButton>()->Pressed);
        Run(10);
        Release(button);
        EXPECT_FALSE(Object("JumpButton").GetComponent<game::FixedButton>()->Pressed);
        break;
      case How::TapButton:  // down one frame, up the next, as the `ui` command does
        Press(button);
        Release(button);
        break;
      case How::Space:
        engine::Input::SetKey(engine::Key::Space, true);
        Run(5);
        engine::Input::SetKey(engine::Key::Space, false);
        break;
    }
    float top = ground;
    for (int i = 0; i < 90; ++i) {
      Run(1);
      top = std::max(top, Player().transform.Position().y);
    }
    // 4.5 m/s up at 2 g: about half a metre.
    EXPECT_NEAR(top - ground, 4.5f * 4.5f / (2 * 2 * 9.81f), 0.06f);
    EXPECT_TRUE(CC().IsGrounded());
    EXPECT_FALSE(Fpc().m_Jumping);
    std::vector<std::string> sounds = PlayerSounds(mark);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "hop"), 1) << "one jump only";
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "thud"), 1);
  }
}

TEST_F(FirstPersonControllerTest, HidingHoldsTheWalkAndTheJumpButNotTheLook) {
  Place(Vec3(0, 0, -20), 0);
  VariblesGlobal::PlayerHide = 1;
  Vec3 from = Player().transform.Position();
  Stick(Vec2(0, 1));
  engine::Input::SetKey(engine::Key::Space, true);
  Vec2 centre = Centre("TouchField") + Vec2(300, 0);
  Press(centre);
  Move(centre + Vec2(25, 0));  // 10 degrees at 0.4
  Run(30);
  Release(centre + Vec2(25, 0));
  engine::Input::SetKey(engine::Key::Space, false);
  EXPECT_EQ(Fpc().RunAxis, Vec2(0));
  EXPECT_LT(glm::length(Player().transform.Position() - from), 1e-3f);
  EXPECT_NEAR(Yaw(), 10.0f, 1e-3f);
  // Controls that can do nothing leave the screen; the look area stays.
  EXPECT_FALSE(Object("Fixed Joystick").ActiveInHierarchy());
  EXPECT_FALSE(Object("JumpButton").ActiveInHierarchy());
  EXPECT_TRUE(Object("TouchField").ActiveInHierarchy());
  // Out of hiding the same stick walks again, and the controls are back.
  VariblesGlobal::PlayerHide = 0;
  Run(30);
  EXPECT_TRUE(Object("Fixed Joystick").ActiveInHierarchy());
  EXPECT_TRUE(Object("JumpButton").ActiveInHierarchy());
  StickOff();
  EXPECT_GT(glm::length(Player().transform.Position() - from), 1.0f);
}

TEST_F(FirstPersonControllerTest, TheViewBobsWhileWalkingAndDipsOnLanding) {
  Place(Vec3(0, 0, -20), 0);
  Stick(Vec2(0, 1));
  float low = 10, high = -10, left = 10, right = -10;
  for (int i = 0; i < 120; ++i) {
    Run(1);
    Vec3 p = View().LocalPosition();
    low = std::min(low, p.y), high = std::max(high, p.y);
    left = std::min(left, p.x), right = std::max(right, p.x);
  }
  StickOff();
  // The curve's amplitudes: 0.05 m up and down, 0.04 m to each side.
  EXPECT_NEAR(high - 0.7f, 0.05f, 0.01f);
  EXPECT_NEAR(0.7f - low, 0.05f, 0.01f);
  EXPECT_NEAR(right, 0.04f, 0.01f);
  EXPECT_NEAR(left, -0.04f, 0.01f);
  // Standing again, the height goes back to rest.
  Run(10);
  EXPECT_NEAR(View().LocalPosition().y, 0.7f, 1e-4f);

  // Off the ledge: on landing the view sinks by up to 0.1 m and is back within 0.2 s.
  Place(Vec3(21, 2, 0), 90);
  Stick(Vec2(0, 1));
  int guard = 0;
  while (Fpc().m_PreviouslyGrounded && guard++ < 200) Run(1);
  StickOff();
  while (!Fpc().m_PreviouslyGrounded && guard++ < 400) Run(1);
  float deepest = 0;
  for (int i = 0; i < 20; ++i) {
    Run(1);
    deepest = std::max(deepest, Fpc().m_JumpBob.Offset());
  }
  EXPECT_NEAR(deepest, 0.1f, 0.02f);
  EXPECT_EQ(Fpc().m_JumpBob.Offset(), 0.0f);
  EXPECT_NEAR(View().LocalPosition().y, 0.7f, 1e-4f);
}

TEST_F(FirstPersonControllerTest, LooksThroughItsOwnCameraEvenWithAnotherMainCamera) {
  // The course's scene camera is tagged MainCamera and enabled first.
  EXPECT_EQ(Fpc().m_Camera.Get(), Object("FirstPersonCharacter").GetComponent<engine::Camera>());
  EXPECT_EQ(Fpc().m_OriginalCameraPosition, Vec3(0, 0.7f, 0));
}

}  // namespace
}  // namespace movement_test
