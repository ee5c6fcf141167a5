// The game's own player and touch-control prefabs: how they are put together, what the
// adversaries' sight rays and the player's taps meet, and the order of the controls.
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/VariblesGlobal.h"
#include "game/player/FirstPersonController.h"
#include "game/player/FixedButton.h"
#include "game/player/FixedTouchField.h"
#include "game/player/MoveScript.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace game {
namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

class PlayerPrefabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Input::Reset();
    VariblesGlobal::ResetToProgramStart();
    w.GetContent().SetErrorSink(&problems);
    // A floor with its top at y = 0.
    GameObject* floor = w->CreateObject("Floor");
    floor->transform.SetPosition(Vec3(0, -0.1f, 0));
    floor->AddComponent<engine::BoxCollider>()->size = Vec3(40, 0.2f, 40);
    player = w->Instantiate("Player/FPSController", Vec3(0, 0.9f, 0), engine::IdentityQuat());
    ASSERT_NE(player, nullptr);
    w.Run(5);
  }
  void TearDown() override {
    w.GetContent().SetErrorSink(nullptr);
    engine::Input::Reset();
    VariblesGlobal::ResetToProgramStart();
  }

  GameObject& Part(const char* path) {
    engine::Transform* t = player->transform.Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t->GetGameObject();
  }
  // A wall of 4 × 3 m, 0.2 m thick, across the line between two points, at its middle.
  void WallBetween(const Vec3& a, const Vec3& b) {
    GameObject* wall = w->CreateObject("Wall");
    Vec3 d = b - a;
    wall->transform.SetPosition(Vec3((a.x + b.x) / 2, 1.5f, (a.z + b.z) / 2));
    wall->transform.SetRotation(engine::Euler(0, std::atan2(d.x, d.z) * engine::kRad2Deg, 0));
    wall->AddComponent<engine::BoxCollider>()->size = Vec3(4, 3, 0.2f);
    w.Run(2);
  }

  engine::ContentErrors problems;
  testing_support::TestWorld w{testing_support::GameContent()};
  GameObject* player = nullptr;
};

TEST_F(PlayerPrefabTest, IsABodyCapsuleWithTheViewTheHandCameraAndTheHead) {
  for (const engine::ContentError& e : problems) ADD_FAILURE() << e.ToString();
  EXPECT_EQ(player->Tag(), "Player");
  EXPECT_EQ(player->GetLayer(), engine::Layer::IgnoreRaycast);
  auto* cc = player->GetComponent<engine::CharacterController>();
  ASSERT_NE(cc, nullptr);
  EXPECT_FLOAT_EQ(cc->height, 1.8f);
  EXPECT_NEAR(cc->radius, 0.35f, 0.05f);
  EXPECT_EQ(cc->center, Vec3(0));
  EXPECT_TRUE(cc->IsGrounded());
  EXPECT_NEAR(player->transform.Position().y, 0.9f, 0.01f) << "the origin is the capsule's middle";
  EXPECT_NE(player->GetComponent<engine::AudioSource>(), nullptr);
  EXPECT_NE(player->GetComponent<MoveScript>(), nullptr);
  auto* fpc = player->GetComponent<FirstPersonController>();
  ASSERT_NE(fpc, nullptr);
  EXPECT_FALSE(fpc->m_IsWalking) << "the stance and energy speeds apply only when not walking";
  EXPECT_GE(fpc->m_FootstepSounds.size(), 2u);

  GameObject& view = Part("FirstPersonCharacter");
  EXPECT_EQ(view.Tag(), "MainCamera");
  EXPECT_NEAR(view.transform.Position().y, 1.6f, 0.01f);
  EXPECT_NE(view.GetComponent<engine::AudioListener>(), nullptr);
  auto* viewCamera = view.GetComponent<engine::Camera>();
  ASSERT_NE(viewCamera, nullptr);
  EXPECT_FALSE(viewCamera->overlay);
  EXPECT_EQ(fpc->m_Camera.Get(), viewCamera);

  GameObject& hand = Part("FirstPersonCharacter/CameraFPS");
  auto* handCamera = hand.GetComponent<engine::Camera>();
  ASSERT_NE(handCamera, nullptr);
  EXPECT_TRUE(handCamera->overlay);
  EXPECT_EQ(handCamera->CullingMask(), engine::LayerBit(engine::Layer::Hand));
  EXPECT_GT(handCamera->depth, viewCamera->depth);
  EXPECT_EQ(engine::Camera::Drawing(), viewCamera);
  GameObject& fpsHand = Part("FirstPersonCharacter/CameraFPS/FPSHand2");
  EXPECT_NE(fpsHand.GetComponentInChildren<engine::Component>(), nullptr);

  GameObject& head = Part("PlayerHead");
  EXPECT_EQ(head.Tag(), "PlayerHead");
  EXPECT_EQ(head.GetLayer(), engine::Layer::Default);
  auto* sphere = head.GetComponent<engine::SphereCollider>();
  ASSERT_NE(sphere, nullptr);
  EXPECT_TRUE(sphere->isTrigger);
  EXPECT_NEAR(head.transform.Position().y, 1.65f, 0.05f);
  // The view sits inside the head, so a tap's ray starts inside it and passes out.
  EXPECT_LT(engine::Distance(view.transform.Position(), head.transform.Position()), sphere->radius - 0.1f);

  // The drop point on the floor in front of the feet, the muzzle ahead of the eyes.
  GameObject& drop = Part("FPSimpulse");
  EXPECT_EQ(drop.transform.Parent(), &player->transform);
  EXPECT_NEAR(drop.transform.LocalPosition().z, 0.8f, 0.2f);
  EXPECT_NEAR(drop.transform.Position().y - (player->transform.Position().y - 0.9f), 0.12f, 0.1f);
  GameObject& muzzle = Part("FirstPersonCharacter/BulletPos");
  EXPECT_NEAR(muzzle.transform.LocalPosition().z, 0.5f, 0.1f);
}

TEST_F(PlayerPrefabTest, ASightRayFromAnAdversarysEyesMeetsTheHeadFirst) {
  // Eyes 1.7 m above the adversary's feet, aimed at the player's position + 0.8 m, from
  // every side, near and far, and from a little above and below (stairs).
  const Vec3 target = player->transform.Position() + Vec3(0, 0.8f, 0);
  struct Case {
    float bearing;   // degrees round the player
    float distance;  // metres
    float feetY;     // the adversary's floor height
  } cases[] = {{0, 10, 0}, {90, 2, 0}, {180, 5, 0}, {270, 1.2f, 0}, {45, 6, 1.5f}, {225, 6, -1.2f}, {135, 0.8f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bearing << " deg, " << c.distance << " m, feet at " << c.feetY);
    float a = c.bearing * engine::kDeg2Rad;
    Vec3 eye(std::sin(a) * c.distance, c.feetY + 1.7f, std::cos(a) * c.distance);
    Vec3 toTarget = target - eye;
    for (unsigned mask : {engine::kDefaultRaycastLayers, engine::kAllLayers}) {
      engine::RaycastHit hit;
      ASSERT_TRUE(engine::Physics::Raycast(eye, toTarget, hit, glm::length(toTarget) + 0.5f, mask));
      EXPECT_EQ(hit.Tag(), "PlayerHead") << "mask " << mask;
    }
  }
  // Something in between hides him.
  Vec3 eye(0, 1.7f, 8);
  WallBetween(eye, target);
  engine::RaycastHit hit;
  ASSERT_TRUE(engine::Physics::Raycast(eye, target - eye, hit, 20.0f));
  EXPECT_EQ(hit.gameObject->Name(), "Wall");
}

TEST_F(PlayerPrefabTest, TapsAndGroundChecksPassThroughThePlayersOwnColliders) {
  GameObject& view = Part("FirstPersonCharacter");
  WallBetween(Vec3(0, 0, 0), Vec3(0, 0, 6));  // a wall 3 m ahead
  engine::RaycastHit hit;
  ASSERT_TRUE(engine::Physics::Raycast(view.transform.Position(), view.transform.Forward(), hit, 20.0f));
  EXPECT_EQ(hit.gameObject->Name(), "Wall");
  // Down from the view: through head and body to the floor.
  ASSERT_TRUE(engine::Physics::Raycast(view.transform.Position(), engine::vec3::down, hit, 5.0f));
  EXPECT_EQ(hit.gameObject->Name(), "Floor");
  // The controller's ground probe, against all layers, ignoring triggers, meets the floor too.
  ASSERT_TRUE(engine::Physics::SphereCast(player->transform.Position(), 0.35f, engine::vec3::down, hit, 0.9f,
                                          engine::kAllLayers, engine::QueryTriggers::Ignore));
  EXPECT_EQ(hit.gameObject->Name(), "Floor");
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
}

TEST_F(PlayerPrefabTest, TheControlsLieOverTheLookAreaWhichCoversTheScreen) {
  GameObject* canvas = w->CreateObject("Canvas");
  canvas->SetLayer(engine::Layer::UI);
  canvas->AddComponent<engine::Canvas>();
  GameObject* controls = w->Instantiate("UI/Level/Controls", &canvas->transform);
  ASSERT_NE(controls, nullptr);
  for (const engine::ContentError& e : problems) ADD_FAILURE() << e.ToString();
  w.Run(2);
  engine::EventSystem& events = *engine::EventSystem::Of(w.World());
  events.Layout();
  auto centreOf = [&](const char* name) {
    return w->Find(name)->GetComponent<engine::RectTransform>()->ScreenRect().Center();
  };
  // Everywhere else on screen a press looks.
  for (Vec2 p : {Vec2(960, 540), Vec2(5, 5), Vec2(1915, 1075), Vec2(1915, 5), Vec2(5, 1075)}) {
    GameObject* handler = events.HandlerAt(p);
    ASSERT_NE(handler, nullptr) << p.x << "," << p.y;
    EXPECT_EQ(handler->Name(), "TouchField") << p.x << "," << p.y;
  }
  EXPECT_EQ(events.HandlerAt(centreOf("Fixed Joystick"))->Name(), "Fixed Joystick");
  EXPECT_EQ(events.HandlerAt(centreOf("Knob"))->Name(), "Fixed Joystick") << "the knob does not take presses";
  EXPECT_EQ(events.HandlerAt(centreOf("JumpButton"))->Name(), "JumpButton");
  // The stick bottom left, the jump button bottom right.
  EXPECT_LT(centreOf("Fixed Joystick").x, 960.0f);
  EXPECT_LT(centreOf("Fixed Joystick").y, 540.0f);
  EXPECT_GT(centreOf("JumpButton").x, 960.0f);
  EXPECT_LT(centreOf("JumpButton").y, 540.0f);
  EXPECT_EQ(w->Find("TouchField")->GetComponent<engine::Image>()->color.a, 0.0f);
  EXPECT_NE(w->Find("TouchField")->GetComponent<FixedTouchField>(), nullptr);
  EXPECT_NE(w->Find("JumpButton")->GetComponent<FixedButton>(), nullptr);
  // The player's binding found them by name at start.
  GameObject* late = w->Instantiate("Player/FPSController", Vec3(5, 0.9f, 5), engine::IdentityQuat());
  w.Run(2);
  auto* binding = late->GetComponent<MoveScript>();
  EXPECT_EQ(binding->MoveJoystick.Get(), w->Find("Fixed Joystick"));
  EXPECT_EQ(binding->TouchField.Get(), w->Find("TouchField"));
  EXPECT_EQ(binding->JumpButton.Get(), w->Find("JumpButton"));
}

}  // namespace
}  // namespace game
