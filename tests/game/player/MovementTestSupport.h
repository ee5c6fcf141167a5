#pragma once
// The movement course (tests/fixtures/movement) with its player, and helpers that drive the
// player through the real input path: the joystick, presses and drags on the touch controls.
#include "engine/core/EventLog.h"
#include "engine/core/World.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/core/VariblesGlobal.h"
#include "game/player/FirstPersonController.h"
#include "game/player/MoveScript.h"
#include "tests/support/ScriptPlay.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace movement_test {

constexpr float kDt = 1.0f / 60.0f;

class MovementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Input::Reset();
    engine::Cursor::Reset();
    game::VariblesGlobal::ResetToProgramStart();
    game::VariblesGlobal::PositionUP = true;  // the level starts standing
    ASSERT_TRUE(w->LoadSceneNow("course"));
    Run(3);
  }
  void TearDown() override {
    engine::Input::Reset();
    engine::Cursor::Reset();
    game::VariblesGlobal::ResetToProgramStart();
  }

  void Run(int frames) { w.Run(frames, kDt); }
  void RunSeconds(float seconds) { w.RunSeconds(seconds, kDt); }

  engine::GameObject& Object(const char* name) {
    engine::GameObject* o = w->FindIncludingInactive(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  engine::GameObject& Player() { return Object("FPSController"); }
  game::FirstPersonController& Fpc() { return *Player().GetComponent<game::FirstPersonController>(); }
  engine::CharacterController& CC() { return *Player().GetComponent<engine::CharacterController>(); }
  engine::Transform& View() { return Object("FirstPersonCharacter").transform; }
  // Body yaw and camera pitch (negative looks up), degrees in (-180, 180].
  float Yaw() { return engine::DeltaAngle(0, Player().transform.EulerAngles().y); }
  float Pitch() {
    engine::Vec3 f = View().LocalRotation() * engine::vec3::forward;
    return -std::asin(std::clamp(f.y, -1.0f, 1.0f)) * engine::kRad2Deg;
  }

  // Puts the player's feet at `feet`, facing `yaw` degrees (0 = +z, 90 = +x), the way the
  // game moves him: controller off, move, controller on; then lets him settle on the ground.
  void Place(const engine::Vec3& feet, float yaw) {
    CC().SetEnabled(false);
    Player().transform.SetPosition(feet + engine::Vec3(0, 0.9f, 0));
    Player().transform.SetRotation(engine::Euler(0, yaw, 0));
    CC().SetEnabled(true);
    Fpc().OnPlacementOverridden();
    Run(10);
  }

  // The stick as a script sets it (the on-screen joystick reads it; MoveScript copies it).
  void Stick(const engine::Vec2& v) { engine::Input::SetScriptedJoystick(v); }
  void StickOff() { engine::Input::SetScriptedJoystick(std::nullopt); }

  engine::Vec2 Centre(const char* name) {
    engine::EventSystem::Of(w.World())->Layout();
    return Object(name).GetComponent<engine::RectTransform>()->ScreenRect().Center();
  }
  // One frame each, through the real pointer path.
  void Press(const engine::Vec2& at, int pointer = 0) {
    engine::Input::PointerDown(pointer, at);
    Run(1);
  }
  void Move(const engine::Vec2& to, int pointer = 0) {
    engine::Input::PointerMove(pointer, to);
    Run(1);
  }
  void Release(const engine::Vec2& at, int pointer = 0) {
    engine::Input::PointerUp(pointer, at);
    Run(1);
  }

  // The clips the player's own audio source started since entry `from` of the event log.
  std::vector<std::string> PlayerSounds(size_t from = 0) {
    std::vector<std::string> clips;
    const auto& entries = engine::EventLog::Entries();
    for (size_t i = from; i < entries.size(); ++i) {
      const auto& e = entries[i];
      if (e.event == "sound" && e.fields.value("object", "") == "FPSController") clips.push_back(e.fields.value("clip", ""));
    }
    return clips;
  }
  size_t LogMark() { return engine::EventLog::Entries().size(); }

  // Plays a script on the course; "" when every line held, else the failure.
  std::string RunScript(const std::string& text) {
    testing_support::ScriptResult r = testing_support::PlayScript(w.World(), text, "course.script", kDt, 20000);
    return r.exitCode == 0 ? "" : r.message;
  }

  testing_support::TestWorld w{testing_support::FixtureContent("movement")};
};

}  // namespace movement_test
