/*
 * Keeps the display wishes in one static struct that the setters write and the getters read back;
 * nothing here touches the window.
 */
#include "engine/render/DisplaySettings.h"

#include <algorithm>

namespace engine {

namespace {
struct State {
  bool vsync = true;
  int targetFrameRate = 0;
  bool fullscreen = false;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

bool DisplaySettings::VSync() { return S().vsync; }
void DisplaySettings::SetVSync(bool on) { S().vsync = on; }
int DisplaySettings::TargetFrameRate() { return S().targetFrameRate; }
// A negative rate becomes 0, which means no cap, so -5 lifts the limit.
void DisplaySettings::SetTargetFrameRate(int fps) { S().targetFrameRate = std::clamp(fps, 0, 10000); }
bool DisplaySettings::Fullscreen() { return S().fullscreen; }
void DisplaySettings::SetFullscreen(bool on) { S().fullscreen = on; }
void DisplaySettings::Reset() { S() = State{}; }

}  // namespace engine
