#pragma once
// A player with the interaction controller, the hand, the action icons and every pick-up of the
// game (tests/fixtures/interaction), pressed and released through the real pointer path.
#include "engine/core/EventLog.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Advertising.h"
#include "game/core/VariblesGlobal.h"
#include "game/core/VariblesGlobalText.h"
#include "game/player/InfoBox.h"
#include "tests/support/FakeAdvertising.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace game::interaction_test {

using testing_support::FakeAdvertising;

class InteractionTest : public ::testing::Test {
 protected:
  // Frames of 10 ms make tap windows exact in whole frames.
  static constexpr float kDt = 0.01f;

  void SetUp() override {
    VariblesGlobal::ResetToProgramStart();
    engine::Input::Reset();
    AdvertisingManager::SetCurrent(&ads);
    // Every text slot reads as its own name, so a test sees which message showed.
    for (int i = 0; i < VariblesGlobalText::kSlotCount; ++i) {
      VariblesGlobalText::Slot(i) = VariblesGlobalText::SlotName(i);
    }
    ASSERT_TRUE(w->LoadSceneNow(SceneName()));
    Frames(1);
  }

  void TearDown() override {
    AdvertisingManager::SetCurrent(nullptr);
    engine::Input::Reset();
    VariblesGlobal::ResetToProgramStart();
    for (int i = 0; i < VariblesGlobalText::kSlotCount; ++i) VariblesGlobalText::Slot(i).clear();
  }

  // The fixture's scene: "hands" (every pick-up) or "gun" (the workbench and the stun gun).
  virtual const char* SceneName() const { return "hands"; }

  void Frames(int n) { w.Run(n, kDt); }

  // A message shown through the info box as any behaviour shows one.
  bool Message(const std::string& text) {
    return ShowMessage(w.World(), {w->Find("Canvas"), {"UI/infobox"}}, text);
  }
  // Any object of the scene, active or not; fails the test when missing.
  engine::GameObject* Obj(const std::string& name) {
    engine::GameObject* o = w->FindIncludingInactive(name);
    EXPECT_NE(o, nullptr) << "no object " << name;
    return o;
  }
  engine::GameObject* Player() { return Obj("FPSController"); }
  engine::Camera* View() { return Obj("FirstPersonCharacter")->GetComponent<engine::Camera>(); }
  engine::Vec3 DropPoint() { return Obj("FPSimpulse")->transform.Position(); }

  // Moves an item to `distance` metres straight ahead of the view.
  void PlaceAhead(engine::GameObject* item, float distance) {
    engine::Transform& eye = View()->GetTransform();
    item->transform.SetPosition(eye.Position() + eye.Forward() * distance);
    Frames(1);
  }
  // Moves an item onto the ray through a screen point, `distance` metres from the view.
  void PlaceUnder(engine::GameObject* item, const engine::Vec2& screenPoint, float distance) {
    engine::Ray ray = View()->ScreenPointToRay(screenPoint);
    item->transform.SetPosition(ray.origin + ray.direction * distance);
    Frames(1);
  }
  engine::Vec2 ScreenPointOf(engine::GameObject* item) {
    return engine::Vec2(View()->WorldToScreenPoint(item->transform.Position()));
  }
  engine::Vec2 IconCentre(const std::string& name) {
    engine::EventSystem::Of(w.World())->Layout();  // elements shown since the last frame
    return Obj(name)->GetComponent<engine::RectTransform>()->ScreenRect().Center();
  }

  // Pointer 0 goes down at `p` for one frame; Release lets it go after `heldFrames` more.
  void Press(const engine::Vec2& p) {
    engine::Input::PointerDown(0, p);
    Frames(1);
  }
  void Release(const engine::Vec2& p, int heldFrames = 0) {
    Frames(heldFrames);
    engine::Input::PointerUp(0, p);
    Frames(1);
  }
  // A quick tap on the item where it shows on screen.
  void Tap(engine::GameObject* item) {
    engine::Vec2 p = ScreenPointOf(item);
    Press(p);
    Release(p);
  }
  // Puts the item ahead of the player and taps it.
  void TakeAhead(const std::string& item) {
    PlaceAhead(Obj(item), 1.5f);
    Tap(Obj(item));
  }

  // Teleports the player, the character controller switched off for the move.
  void MovePlayer(const engine::Vec3& to) {
    auto* controller = Player()->GetComponent<engine::CharacterController>();
    controller->SetEnabled(false);
    Player()->transform.SetPosition(to);
    controller->SetEnabled(true);
  }

  // How often a resource was created ("Sound/SoundPut", "UI/infobox", ...).
  static int Created(const std::string& resource) {
    int n = 0;
    for (const auto& e : engine::EventLog::Entries()) {
      n += e.event == "instantiated" && e.fields.value("resource", "") == resource;
    }
    return n;
  }
  static int PutDownSounds() { return Created("Sound/SoundPut"); }

  testing_support::TestWorld w{testing_support::FixtureContent("interaction")};
  FakeAdvertising ads;
};

}  // namespace game::interaction_test
