#pragma once
#include <cstdint>
#include <random>

namespace engine {

// The engine's random source. Seeded from the clock unless the run asks for a seed.
class Random {
 public:
  Random();
  void Seed(uint64_t seed);
  // An integer n with min <= n < max; min when the range is empty.
  int Range(int min, int max);
  // A float in [min, max].
  float Range(float min, float max);
  float Value() { return Range(0.0f, 1.0f); }

  // A generator seeded from the clock, made anew for each call (the door code asks for this).
  static int ClockSeededRange(int min, int max);

 private:
  std::mt19937_64 engine;
};

}  // namespace engine
