// The engine core on its own: one frame of 2,000 objects with a trivial behaviour each, and
// Find by name among them.
#include "engine/content/TypeRegistry.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Counts its frames: about the least a behaviour can do.
class Ticker : public engine::Behaviour {
 public:
  int ticks = 0;
  void Update() override { ++ticks; }
};

std::unique_ptr<engine::World> MakeWorld(int objects) {
  auto world = std::make_unique<engine::World>();
  for (int i = 0; i < objects; ++i) {
    engine::GameObject* obj = world->CreateObject("Object" + std::to_string(i));
    obj->transform.SetPosition(engine::Vec3(float(i % 50), 0, float(i / 50)));
    obj->AddComponent<Ticker>();
  }
  world->Step(1.0f / 60.0f);  // every Start has run
  return world;
}

void BM_FrameOf2000Behaviours(benchmark::State& state) {
  auto world = MakeWorld(2000);
  for (auto _ : state) world->Step(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_FrameOf2000Behaviours)->Unit(benchmark::kMicrosecond);

void BM_FindByNameAmong2000(benchmark::State& state) {
  auto world = MakeWorld(2000);
  const std::string names[] = {"Object0", "Object999", "Object1999", "Nobody"};
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(world->Find(names[i++ & 3]));
  }
}
BENCHMARK(BM_FindByNameAmong2000);

}  // namespace
