/*
 * Measures the lowest and highest frame rate and draws them as a label while debug read-outs are
 * on. Each LateUpdate first follows the switch, then counts the frame and draws. Switching on
 * saves the display settings and replaces them; switching off, or destroying the object, puts them
 * back.
 */
#include "game/menus/FPS.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/DisplaySettings.h"
#include "engine/ui/Gui.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

void FPS::Bind(engine::TypeBuilder<FPS>& t) {
  t.Field("MinFPS", &FPS::MinFPS).Field("MaxFPS", &FPS::MaxFPS).Field("timeLeft", &FPS::timeLeft);
}

void FPS::Start() { engine::Log::Info("#" + GetWorld().ActiveScene().name); }

void FPS::LateUpdate() {
  FollowSwitch();
  if (!measuring) return;
  // Real frames, not the game clock: a paused game still draws.
  Measure(GetWorld().time.unscaledDeltaTime());
  engine::Gui::Label(GetWorld(), fpsRect[0], fpsRect[1], fpsRect[2], fpsRect[3], Readout(), guiStyle.fontSize);
}

void FPS::OnDestroy() {
  // When not measuring, the saved values are defaults or left from an earlier showing, and would
  // overwrite the current settings.
  if (measuring) {
    engine::DisplaySettings::SetVSync(vsyncBefore);
    engine::DisplaySettings::SetTargetFrameRate(capBefore);
  }
}

void FPS::FollowSwitch() {
  bool shown = engine::Gui::DebugReadoutsShown();
  // Acts only on a change: saving again while measuring would store the measuring settings and
  // lose the real ones.
  if (shown == measuring) return;
  measuring = shown;
  if (shown) {
    vsyncBefore = engine::DisplaySettings::VSync();
    capBefore = engine::DisplaySettings::TargetFrameRate();
    engine::DisplaySettings::SetVSync(false);
    engine::DisplaySettings::SetTargetFrameRate(kMeasuringFrameRate);
    timeLeft = kWindow;
    MinFPS = 9999;
    MaxFPS = 0;
  } else {
    engine::DisplaySettings::SetVSync(vsyncBefore);
    engine::DisplaySettings::SetTargetFrameRate(capBefore);
  }
}

void FPS::Measure(float frameSeconds) {
  timeLeft -= frameSeconds;
  if (timeLeft < 0) {
    timeLeft = kWindow;
    MinFPS = 9999;
    MaxFPS = 0;
  }
  if (frameSeconds <= 0) return;  // no time passed: no rate to take
  // Whole frames per second, half-way values to the even neighbour (the default rounding).
  float rate = float(std::nearbyint(1.0 / double(frameSeconds)));
  // In a fresh window a frame of 0.02 s gives 50, which replaces both 9999 and 0.
  MinFPS = std::min(MinFPS, rate);
  MaxFPS = std::max(MaxFPS, rate);
}

std::string FPS::Readout() const {
  auto whole = [](float v) { return std::to_string((long long)v); };
  return "FPS Min:" + whole(MinFPS) + " Max:" + whole(MaxFPS);
}

}  // namespace game
