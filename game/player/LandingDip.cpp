/*
 * Moves offset from 0 to amount and back over duration, one step per frame, as a coroutine.
 */
#include "game/player/LandingDip.h"

namespace game {

engine::Coroutine LandingDip::DoBobCycle(const engine::Time* clock) {
  // A newer run or Reset changes generation, which ends this run without touching offset again.
  const int mine = ++generation;
  const double start = clock->preciseTime();
  const float half = duration * 0.5f;
  while (mine == generation) {
    float t = float(clock->preciseTime() - start);
    if (!(half > 0) || t >= duration) break;
    offset = t < half ? amount * (t / half) : amount * (1.0f - (t - half) / half);
    co_await engine::NextFrame{};
  }
  if (mine == generation) offset = 0;
}

void LandingDip::Reset() {
  ++generation;
  offset = 0;
}

}  // namespace game
