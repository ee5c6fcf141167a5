#pragma once
#include "engine/math/Math.h"

namespace engine {

// An axis-aligned rectangle in screen pixels, origin at the bottom left (as pointer positions).
struct UiRect {
  Vec2 min{0};
  Vec2 max{0};

  Vec2 Size() const { return max - min; }
  Vec2 Center() const { return (min + max) * 0.5f; }
  bool Contains(const Vec2& p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

}  // namespace engine
