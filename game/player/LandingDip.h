#pragma once
// The dip of the view on landing: a timed sequence that lowers the camera by `amount` over the
// first half of `duration` and raises it back over the second half. The controller starts it
// (as a coroutine it owns) and subtracts Offset() from the camera height.
#include "engine/core/Coroutine.h"
#include "engine/core/Time.h"

namespace game {

class LandingDip {
 public:
  float amount = 0.1f;    // metres down at the deepest point
  float duration = 0.2f;  // seconds, down and back up

  // The sequence: run it with StartCoroutine. A newer dip takes over from a running one.
  engine::Coroutine DoBobCycle(const engine::Time* clock);
  // How far the camera is lowered now, metres.
  float Offset() const { return offset; }
  // Ends any dip at once (the owner was switched off).
  void Reset();

 private:
  float offset = 0;
  int generation = 0;  // which dip is the current one
};

}  // namespace game
