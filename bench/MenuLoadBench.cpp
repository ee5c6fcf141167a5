// Loading the menu scenes and the game-over scene headless, as the game does on a scene change:
// the scene's objects, the navmesh bake, every Start and a first frame. Target: each well under
// the 100 ms of a level load; the main menu counts towards the 0.5 s from start to the menu.
#include "bench/support/HeadlessGame.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace {

constexpr std::array<const char*, 5> kScenes = {"MainMenu", "gamemodes", "language", "infocharacter", "gameover"};

void BM_LoadMenuScene(benchmark::State& state) {
  const char* scene = kScenes[size_t(state.range(0))];
  auto content = bench_support::GameContent();
  for (auto _ : state) {
    state.PauseTiming();
    auto world = bench_support::NewHeadlessGameWorld(content);
    state.ResumeTiming();
    if (!world->LoadSceneNow(scene)) {
      state.SkipWithError("the scene did not load");
      return;
    }
    world->RunPendingStarts();
    world->Step(1.0f / 60.0f);
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  state.SetLabel(scene);
}
BENCHMARK(BM_LoadMenuScene)->DenseRange(0, int(kScenes.size()) - 1)->Unit(benchmark::kMillisecond);

}  // namespace
