// teleport, look, tap, press, release, joystick and the player functions, run as scripts.
#include "engine/render/Camera.h"
#include "tests/support/ScriptPlay.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace engine;

namespace physics_test {
namespace {

// Plays short scripts in the "room" scene and checks the exit code, the message and, where more is
// needed, the world itself. The base fixture registers the test behaviours and loads the empty
// scene first, then this constructor puts the room in its place. Every Run plays in the same
// world, so a later script starts from where an earlier one left the player and whatever objects
// were added.
class PhysicsScriptTest : public PhysicsTest {
 protected:
  PhysicsScriptTest() { EXPECT_TRUE(W().LoadSceneNow("room")); }

  using Result = testing_support::ScriptResult;
  Result Run(const std::string& text) { return testing_support::PlayScript(W(), text, "room.script", 1.0f / 60.0f, 20000); }
  GameObject& Player() { return *W().Find("FPSController"); }
  // The camera hangs below the player, so its world direction joins the turn of the body with its
  // own pitch.
  Vec3 CameraForward() { return Player().transform.Find("PlayerCamera")->Forward(); }
};

TEST_F(PhysicsScriptTest, TeleportStandsAMetreAwayOnTheGroundFacingTheObject) {
  Result r = Run(R"(
frames 10
expect grounded
teleport Crate
frames 5
expect grounded
expect distance FPSController Crate < 1.2 and distance FPSController Crate > 0.9
expect position.y > -0.02 and position.y < 0.02
)");
  ASSERT_EQ(r.exitCode, 0) << r.message;
  Vec3 crate = W().Find("Crate")->transform.Position();
  // Measured from the eye rather than from the feet; a dot product above 0.99 allows about 8
  // degrees between the two directions.
  Vec3 toCrate = Normalized(crate - W().Find("PlayerCamera")->transform.Position());
  EXPECT_GT(glm::dot(CameraForward(), toCrate), 0.99f);
  // The player's own behaviours were told their placement was set for them.
  EXPECT_GE(Player().GetComponent<TestWalker>()->placements, 1);
}

TEST_F(PhysicsScriptTest, TeleportToSomethingOnATableStandsOnTheFloorBesideIt) {
  // The height is checked against the floor, so landing on the table top fails. The wider limit of
  // 2.3 m leaves room for the table, and the tap proves the key can be reached from there.
  Result r = Run(R"(
teleport Key
frames 5
expect position.y > -0.02 and position.y < 0.02
expect distance FPSController Key < 2.3
tap Key
expect Key.TapProbe.downs == 1
)");
  EXPECT_EQ(r.exitCode, 0) << r.message;
}

TEST_F(PhysicsScriptTest, TapPressAndReleaseGoThroughThePointerToTheObject) {
  // The counts run on from the tap: the press makes downs 2 but leaves ups at 1 through ten
  // frames, until the release makes it 2.
  Result r = Run(R"(
teleport Crate
tap Crate
expect Crate.TapProbe.downs == 1 and Crate.TapProbe.ups == 1
press Crate
expect Crate.TapProbe.downs == 2 and Crate.TapProbe.ups == 1
frames 10
release
expect Crate.TapProbe.ups == 2
)");
  EXPECT_EQ(r.exitCode, 0) << r.message;
}

TEST_F(PhysicsScriptTest, TapFailsClearlyWhenNothingOfTheObjectCanBeReached) {
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"teleport Crate\nlook HiddenBox\ntap HiddenBox\n", "room.script:3: tap HiddenBox: it is hidden behind \"Wall\""},
      {"tap Marker\n", "tap Marker: it has no enabled collider"},
      {"teleport Crate\nlook Marker\ntap Lamp\n", "tap Lamp: no part of it is on screen"},
      {"release\n", "release: nothing is pressed"},
  };
  // The cases share one world, so the third turns to the Marker itself to have the Lamp out of
  // view.
  for (const Case& c : cases) {
    Result r = Run(c.script);
    EXPECT_EQ(r.exitCode, 1) << c.script;
    EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
  }
}

// A player aims a tap at what he can see of the object, never through a button on screen: the
// interface does not swallow presses, so the button would act too.
TEST_F(PhysicsScriptTest, TapAimsPastButtonsCoveringPartOfTheObject) {
  GameObject* canvas = W().CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<RectTransform>();
  auto addCover = [&](const char* name, Vec2 from, Vec2 to) {
    GameObject* cover = W().CreateObject(name);
    cover->transform.SetParent(&canvas->transform, false);
    auto* rect = cover->AddComponent<RectTransform>();
    rect->anchorMin = from;
    rect->anchorMax = to;
    cover->AddComponent<Image>();
    return cover->AddComponent<Button>();
  };
  // Teleport faces the crate, so a button about the middle of the view covers the obvious point to
  // aim at.
  addCover("MiddleButton", Vec2(0.45f, 0.45f), Vec2(0.55f, 0.55f));
  // The crate must get its release while the button is not selected, so the tap has to land beside
  // the button.
  Result r = Run("teleport Crate\ntap Crate\nexpect Crate.TapProbe.ups == 1\nexpect selected == \"\"\n");
  EXPECT_EQ(r.exitCode, 0) << r.message;

  // Anchored to the whole canvas, this one leaves no free point on the crate, and the tap must
  // fail and name what covers it.
  addCover("Curtain", Vec2(0, 0), Vec2(1, 1));
  r = Run("tap Crate\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.message.find("hidden behind \"Curtain\""), std::string::npos) << r.message;
}

TEST_F(PhysicsScriptTest, LookTurnsTheBodyAndPitchesTheCamera) {
  Result r = Run("frames 3\nlook Lamp\n");
  ASSERT_EQ(r.exitCode, 0) << r.message;
  Vec3 lamp = W().Find("Lamp")->transform.Position();
  Vec3 eye = W().Find("PlayerCamera")->transform.Position();
  EXPECT_GT(glm::dot(CameraForward(), Normalized(lamp - eye)), 0.999f);
  Vec3 body = Player().transform.Forward();
  EXPECT_NEAR(body.y, 0.0f, 1e-4f);  // the body only turns about the vertical
  // The lamp's position serves as the direction to it, which holds because the player stands at x
  // = 0, z = 0.
  EXPECT_GT(glm::dot(body, Normalized(Vec3(lamp.x, 0, lamp.z))), 0.999f);
}

TEST_F(PhysicsScriptTest, TheJoystickWalksThePlayerUntilSwitchedOff) {
  // Full stick for 1 s at 2 m/s covers 2 m of the 5.66 m to the marker, leaving about 3.66. The 30
  // frames after "off" would add another metre if the player still walked.
  Result r = Run(R"(
frames 5
look Marker
joystick 0 1
wait 1
joystick off
expect distance FPSController Marker < 4.0
frames 30
)");
  ASSERT_EQ(r.exitCode, 0) << r.message;
  Vec3 at = Player().transform.Position();
  // Two metres towards the marker at (-4, 0, -4), then it stopped.
  EXPECT_NEAR(glm::length(Vec2(at.x, at.z)), 2.0f, 0.15f);
  EXPECT_FALSE(Input::ScriptedJoystick().has_value());
  // A joystick with one number is a malformed command and ends with 2, unlike a tap that fails
  // while running, which ends with 1.
  Result bad = Run("joystick 1\n");
  EXPECT_EQ(bad.exitCode, 2);
}

}  // namespace
}  // namespace physics_test
