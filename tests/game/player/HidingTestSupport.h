#pragma once
// A bare room for the hiding and climbing tests (tests/fixtures/hiding): the player, two
// wardrobes, the ladder, the arrival point upstairs, a fake advertising manager.
#include "engine/core/EventLog.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/adversaries/HumanMa.h"
#include "game/core/Advertising.h"
#include "game/core/VariblesGlobal.h"
#include "tests/support/FakeAdvertising.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace game::hiding_test {

using testing_support::FakeAdvertising;

class HidingRoomTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.01f;

  void SetUp() override {
    VariblesGlobal::ResetToProgramStart();
    HumanMa::PositionGo = engine::Vec3(0);
    AdvertisingManager::SetCurrent(&ads);
    ASSERT_TRUE(w->LoadSceneNow("room"));
    // Past the first 0.3 s, so a release without an accepted press finds its clickTime stale.
    w.RunSeconds(0.5f, kFrame);
    engine::EventLog::Clear();
  }
  void TearDown() override {
    AdvertisingManager::SetCurrent(nullptr);
    VariblesGlobal::ResetToProgramStart();
    HumanMa::PositionGo = engine::Vec3(0);
  }

  engine::GameObject& Object(const std::string& name) {
    engine::GameObject* o = w->FindIncludingInactive(name);
    if (!o) ADD_FAILURE() << "no object " << name;
    return *o;
  }
  template <class T>
  T& Get(const std::string& name) {
    T* c = Object(name).GetComponent<T>();
    if (!c) ADD_FAILURE() << name << " has no such component";
    return *c;
  }
  engine::Camera& PlayerView() { return Get<engine::Camera>("FirstPersonCharacter"); }

  // A finger on the middle of the screen (the player looks straight at "Wardrobe"), held one
  // frame, released, one frame: through the real pointer path.
  void TapScreenCentre() {
    engine::Vec2 centre(float(w->screen.width) / 2.0f, float(w->screen.height) / 2.0f);
    engine::Input::PointerDown(0, centre);
    w.Run(1, kFrame);
    engine::Input::PointerUp(0, centre);
    w.Run(1, kFrame);
  }
  // A press, `heldSeconds` of frames, the release, one frame.
  template <class T>
  void Tap(T& target, float heldSeconds = 0.05f) {
    target.OnMouseDown();
    w.RunSeconds(heldSeconds, kFrame);
    target.OnMouseUp();
    w.Run(1, kFrame);
  }
  int Instantiated(const std::string& resource) const {
    int n = 0;
    for (const auto& e : engine::EventLog::Entries()) {
      if (e.event == "instantiated" && e.fields.value("resource", "") == resource) ++n;
    }
    return n;
  }

  testing_support::TestWorld w{testing_support::FixtureContent("hiding")};
  FakeAdvertising ads;
};

}  // namespace game::hiding_test
