#pragma once
// Debug lines (sight rays, navigation paths, the navmesh) collected for the renderer, which
// draws them when debug drawing is switched on. Cheap when off: nothing is stored.
#include "engine/math/Math.h"

#include <vector>

namespace engine {

class DebugDraw {
 public:
  struct Line {
    Vec3 from, to;
    Color color;
    float until;  // game time after which it is dropped; lines of duration 0 last one frame
  };

  static bool Enabled();
  static void SetEnabled(bool on);
  // A line in world space for `seconds` of game time (0: this frame only).
  static void AddLine(const Vec3& from, const Vec3& to, const Color& color, float seconds = 0);
  static const std::vector<Line>& Lines();
  // Drops lines whose time has passed; the renderer calls it after drawing.
  static void Expire(float now);
  static void Clear();
};

}  // namespace engine
