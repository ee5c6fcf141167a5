#pragma once
// The menus' tests play the game's real scenes (content/) and press their real buttons through
// the event system, as a player would. Every process-wide setting the menus touch starts from
// its default and is put back afterwards.
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/World.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/render/DisplaySettings.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Text.h"
#include "game/core/Advertising.h"
#include "game/core/VariblesGlobal.h"
#include "tests/support/ScriptPlay.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace game::menus_test {

inline void ResetMenuGlobals() {
  VariblesGlobal::ResetToProgramStart();
  engine::AudioListener::ResetGlobals();
  engine::SetMasterVolume(1.0f);
  engine::DisplaySettings::Reset();
  engine::Gui::SetDebugReadoutsShown(false);
  engine::Input::Reset();
  engine::Cursor::Reset();
  AdvertisingManager::SetCurrent(nullptr);
}

class MenuTest : public ::testing::Test {
 protected:
  MenuTest() { ResetMenuGlobals(); }
  ~MenuTest() override {
    world.reset();
    ResetMenuGlobals();
  }

  engine::World& W() { return world->World(); }

  // Loads one of the game's scenes and runs its starts and a first frame.
  void Load(const std::string& scene) {
    ASSERT_TRUE(W().LoadSceneNow(scene)) << scene;
    W().RunPendingStarts();
    Step();
  }
  void Step(int frames = 1) { world->Run(frames, kDt); }
  void RunSeconds(float seconds) { world->RunSeconds(seconds, kDt); }

  // Plays script lines (ui, expect, ...) on the running scene; fails the test when they fail.
  void Play(const std::string& lines) {
    testing_support::ScriptResult r = testing_support::PlayScript(W(), lines, "menu.script", kDt);
    EXPECT_EQ(r.exitCode, 0) << r.message;
  }
  void Click(const std::string& control) { Play("ui " + control + "\n"); }

  // The text shown by the active object `name`, or a note that there is none.
  std::string TextOf(const std::string& name) {
    engine::GameObject* object = W().Find(name);
    if (!object) return "<no active " + name + ">";
    auto* text = object->GetComponent<engine::Text>();
    return text ? text->text : "<no Text on " + name + ">";
  }
  std::string SceneName() { return W().ActiveScene().name; }

  static constexpr float kDt = 1.0f / 60.0f;
  std::unique_ptr<testing_support::TestWorld> world =
      std::make_unique<testing_support::TestWorld>(testing_support::GameContent());
};

}  // namespace game::menus_test
