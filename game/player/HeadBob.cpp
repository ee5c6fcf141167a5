#include "game/player/HeadBob.h"

#include <algorithm>
#include <cmath>

namespace game {

void HeadBob::Setup(const engine::Vec3& cameraLocalPosition, float baseInterval) {
  original = cameraLocalPosition;
  interval = baseInterval;
  cycleX = cycleY = 0;
  // Points written out of order in the scene still make a curve.
  std::stable_sort(curve.begin(), curve.end(), [](const engine::Vec2& a, const engine::Vec2& b) { return a.x < b.x; });
}

engine::Vec3 HeadBob::DoHeadBob(float speed, float deltaTime) {
  engine::Vec3 p(original.x + Evaluate(cycleX) * horizontalRange, original.y + Evaluate(cycleY) * verticalRange,
                 original.z);
  if (interval > 0 && std::isfinite(speed)) {
    float advance = speed * deltaTime / interval;
    cycleX += advance;
    cycleY += advance * verticalToHorizontalRatio;
    // Kept within one period so the cycle never loses precision on a long walk.
    if (curve.size() >= 2) {
      float period = curve.back().x - curve.front().x;
      if (period > 0) {
        cycleX = engine::Repeat(cycleX, period);
        cycleY = engine::Repeat(cycleY, period);
      }
    }
  }
  return p;
}

float HeadBob::Evaluate(float t) const {
  if (curve.empty()) return 0.0f;
  const float start = curve.front().x;
  const float period = curve.back().x - start;
  if (curve.size() < 2 || !(period > 0) || !std::isfinite(t)) return curve.front().y;
  float x = start + engine::Repeat(t - start, period);

  size_t i = 1;
  while (i + 1 < curve.size() && curve[i].x < x) ++i;
  const engine::Vec2& a = curve[i - 1];
  const engine::Vec2& b = curve[i];
  float span = b.x - a.x;
  if (span <= 1e-6f) return b.y;
  // Slopes from the neighbours (one-sided at the ends), then a cubic Hermite piece.
  auto slope = [&](size_t k) {
    size_t lo = k > 0 ? k - 1 : k;
    size_t hi = k + 1 < curve.size() ? k + 1 : k;
    float dx = curve[hi].x - curve[lo].x;
    return dx > 1e-6f ? (curve[hi].y - curve[lo].y) / dx : 0.0f;
  };
  float s = (x - a.x) / span;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  return h00 * a.y + h10 * span * slope(i - 1) + h01 * b.y + h11 * span * slope(i);
}

}  // namespace game
