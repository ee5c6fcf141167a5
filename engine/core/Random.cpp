#include "engine/core/Random.h"

#include <chrono>

namespace engine {

Random::Random() {
  Seed(uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
       uint64_t(std::chrono::system_clock::now().time_since_epoch().count()));
}

void Random::Seed(uint64_t seed) { engine.seed(seed); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  return std::uniform_int_distribution<int>(min, max - 1)(engine);
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  return std::uniform_real_distribution<float>(min, std::nextafter(max, max + 1.0f))(engine);
}

int Random::ClockSeededRange(int min, int max) {
  if (max <= min) return min;
  static uint64_t calls = 0;  // two calls within one clock tick still differ
  std::mt19937_64 fresh(uint64_t(std::chrono::high_resolution_clock::now().time_since_epoch().count()) +
                        0x9E3779B97F4A7C15ull * ++calls);
  return std::uniform_int_distribution<int>(min, max - 1)(fresh);
}

}  // namespace engine
