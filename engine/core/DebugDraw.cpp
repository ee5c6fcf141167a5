/*
 * Keeps debug lines with the game time at which each runs out, in a service looked up anew on each
 * call.
 */
#include "engine/core/DebugDraw.h"

#include "engine/core/World.h"

#include <algorithm>

namespace engine {

namespace {
struct State {
  bool enabled = false;
  std::vector<DebugDraw::Line> lines;
};
State& S() { return CurrentService<State>(); }
}  // namespace

bool DebugDraw::Enabled() { return S().enabled; }
void DebugDraw::SetEnabled(bool on) {
  S().enabled = on;
  if (!on) S().lines.clear();
}

void DebugDraw::AddLine(const Vec3& from, const Vec3& to, const Color& color, float seconds) {
  if (!S().enabled) return;
  // Without a current world the line is stamped from time zero.
  float now = World::Current() ? World::Current()->time.time() : 0.0f;
  S().lines.push_back({from, to, color, now + seconds});
}

const std::vector<DebugDraw::Line>& DebugDraw::Lines() { return S().lines; }

void DebugDraw::Expire(float now) {
  auto& l = S().lines;
  // The comparison is strict: a line of duration 0 added at time 12 survives Expire(12) and goes
  // at the first later time.
  l.erase(std::remove_if(l.begin(), l.end(), [now](const Line& line) { return line.until < now; }), l.end());
}

void DebugDraw::Clear() { S().lines.clear(); }

}  // namespace engine
