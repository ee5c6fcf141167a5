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

  // Draws made since the last Seed: two runs that drew the same numbers in the same order
  // agree on it.
  uint64_t Draws() const { return draws; }

  // A generator seeded from the clock, made anew for each call (the door code asks for this).
  // The number is drawn from outside the program: it passes through the current world's
  // Outside, so a recording keeps it and a replay gets it again.
  static int ClockSeededRange(int min, int max);

 private:
  std::mt19937_64 engine;
  uint64_t draws = 0;
};

}  // namespace engine
