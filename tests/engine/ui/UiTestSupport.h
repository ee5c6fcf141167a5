/*
 * Drives a world with made-up pointer input and keeps what arrived for the test to check. SetUp
 * clears the input, loads the scene and runs a frame; Press, Move and Release then each hand one
 * change to Input and run one frame, so a test can check the effect as soon as they return. Input
 * is shared by the whole process, which is why it is reset both before and after a test.
 */
#pragma once
// Shared by the interface tests: a behaviour that records the pointer events it gets, and
// helpers that press and release through the real input path, one frame each.
#include "engine/content/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/Probes.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace ui_test {

// Each event overwrites the position of its kind, so after several presses only the counts tell of
// the earlier ones.
class UiPointerProbe : public engine::Behaviour {
 public:
  int downs = 0;
  int ups = 0;
  int lastPointer = -1;
  engine::Vec2 downAt{0};
  engine::Vec2 upAt{0};

  static void Bind(engine::TypeBuilder<UiPointerProbe>& t) { t.Field("downs", &UiPointerProbe::downs).Field("ups", &UiPointerProbe::ups); }
  void OnPointerDown(const engine::PointerEventData& e) override {
    ++downs;
    lastPointer = e.pointerId;
    downAt = e.position;
  }
  void OnPointerUp(const engine::PointerEventData& e) override {
    ++ups;
    lastPointer = e.pointerId;
    upAt = e.position;
  }
};

inline void RegisterUiProbes() {
  // A function's static is initialised once per process, so later tests do not register the type
  // again.
  static bool done = (engine::Types().Add<UiPointerProbe>("UiPointerProbe"), true);
  (void)done;
}

// A world with the interface fixture loaded and clean input.
class UiWorldTest : public ::testing::Test {
 protected:
  explicit UiWorldTest(const char* scene = "controls") : scene(scene) {}
  void SetUp() override {
    engine::Input::Reset();
    // A failed load is fatal here, and gtest then skips the test body.
    ASSERT_TRUE(w->LoadSceneNow(scene));
    w.Run(1);
  }
  void TearDown() override { engine::Input::Reset(); }

  engine::GameObject& Object(const char* name) {
    engine::GameObject* o = w->FindIncludingInactive(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  engine::Vec2 Centre(const char* name) {
    // Lay out first, so the rectangle reflects changes made since the last frame.
    engine::EventSystem::Of(w.World())->Layout();
    return Object(name).GetComponent<engine::RectTransform>()->ScreenRect().Center();
  }
  void Press(engine::Vec2 p, int pointer = 0) {
    engine::Input::PointerDown(pointer, p);
    w.Run(1);
  }
  void Move(engine::Vec2 p, int pointer = 0) {
    engine::Input::PointerMove(pointer, p);
    w.Run(1);
  }
  void Release(engine::Vec2 p, int pointer = 0) {
    engine::Input::PointerUp(pointer, p);
    w.Run(1);
  }
  void Click(engine::Vec2 p, int pointer = 0) {
    Press(p, pointer);
    Release(p, pointer);
  }
  int Clicks() { return Object("Counter").GetComponent<testing_support::LifecycleProbe>()->clicks; }
  engine::EventSystem& Events() { return *engine::EventSystem::Of(w.World()); }

  const char* scene;
  // Must stay declared before w: members are initialised in order, so the probe type is known
  // before the test world is built and the scene loaded.
  bool registered = (RegisterUiProbes(), true);
  testing_support::TestWorld w{testing_support::FixtureContent("ui")};
};

}  // namespace ui_test
