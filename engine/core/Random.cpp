/*
 * Draws numbers from a seeded 64-bit Mersenne Twister and counts the draws, so runs with the same
 * seed can be compared. ClockSeededRange stands apart: it leaves the member generator and its
 * count alone, and goes through the current world's Outside when there is one.
 */
#include "engine/core/Random.h"

#include "engine/core/World.h"

#include <chrono>

namespace engine {

Random::Random() {
  Seed(uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
       uint64_t(std::chrono::system_clock::now().time_since_epoch().count()));
}

void Random::Seed(uint64_t seed) {
  engine.seed(seed);
  draws = 0;
}

int Random::Range(int min, int max) {
  // An empty range returns before the count, so it neither advances the generator nor changes
  // Draws.
  if (max <= min) return min;
  ++draws;
  // The distribution includes both ends, hence max - 1: Range(0, 3) gives 0, 1 or 2.
  return std::uniform_int_distribution<int>(min, max - 1)(engine);
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  ++draws;
  return std::uniform_real_distribution<float>(min, std::nextafter(max, max + 1.0f))(engine);
}

int Random::ClockSeededRange(int min, int max) {
  if (max <= min) return min;
  auto fromClock = [min, max] {
    static uint64_t calls = 0;  // two calls within one clock tick still differ
    std::mt19937_64 fresh(uint64_t(std::chrono::high_resolution_clock::now().time_since_epoch().count()) +
                          0x9E3779B97F4A7C15ull * ++calls);
    return nlohmann::json(std::uniform_int_distribution<int>(min, max - 1)(fresh));
  };
  World* world = World::Current();
  if (!world) return fromClock().get<int>();
  // A recorded number outside the range asked for now is refused, and Take then draws a live one.
  nlohmann::json n = world->outside.Take("clockdraw", fromClock, [min, max](const nlohmann::json& v) {
    return v.is_number_integer() && v.get<long long>() >= min && v.get<long long>() < max;
  });
  return n.get<int>();
}

}  // namespace engine
