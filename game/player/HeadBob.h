#pragma once
// The walking bob of the view: the camera sways sideways and dips along a curve as the player
// covers ground. The curve is a few points (cycle position, offset factor) from the scene; it is
// sampled smoothly between them and repeats after its last point. Horizontally one curve period
// spans two step intervals (left foot, right foot); vertically it runs `verticalToHorizontalRatio`
// times as fast (with 2: one dip per step).
#include "engine/math/Math.h"

#include <vector>

namespace game {

class HeadBob {
 public:
  // One period of the bob: x = cycle position (step intervals), y = offset factor (-1..1).
  std::vector<engine::Vec2> curve{{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}, {1.5f, -1.0f}, {2.0f, 0.0f}};
  float horizontalRange = 0.04f;  // metres of sway at factor 1
  float verticalRange = 0.05f;    // metres of dip at factor 1
  float verticalToHorizontalRatio = 2.0f;

  // The camera's resting local position and the ground covered (step-cycle units) per interval.
  void Setup(const engine::Vec3& cameraLocalPosition, float baseInterval);
  // The camera's local position for this step, then advances the cycle by `speed` × `deltaTime`.
  engine::Vec3 DoHeadBob(float speed, float deltaTime);
  // The curve's factor at cycle position `t` (repeating), smooth between the points.
  float Evaluate(float t) const;

 private:
  engine::Vec3 original{0};
  float interval = 1.0f;
  float cycleX = 0;
  float cycleY = 0;
};

}  // namespace game
