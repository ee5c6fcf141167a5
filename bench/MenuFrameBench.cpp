// One headless frame of the main menu while the player looks at it and touches nothing: the
// menu's behaviours, the event system and the keyboard's navigation over the interface (the
// counters say how often the interface was laid out). BM_MainMenuFrameMoving moves one of its
// buttons by a pixel every frame, so each frame lays the whole menu out again: the difference
// between the two is the layout's cost.
#include "bench/support/HeadlessGame.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::unique_ptr<engine::World> MainMenu() {
  auto world = bench_support::NewHeadlessGameWorld();
  if (!world->LoadSceneNow("MainMenu")) return nullptr;
  for (int i = 0; i < 60; ++i) world->Step(kFrame);  // its first second: every Start run, texts filled
  return world;
}

void RunMenuFrames(benchmark::State& state, bool moveAButton) {
  auto world = MainMenu();
  if (!world) return state.SkipWithError("the main menu did not load");
  engine::EventSystem* events = engine::EventSystem::Of(*world);
  engine::GameObject* button = world->Find("ButtonStart");
  if (!events || !button) return state.SkipWithError("the main menu has no event system or no ButtonStart");
  const uint64_t layoutsBefore = events->Layout().LayoutCount();
  float nudge = 1;
  int frames = 0;
  for (auto _ : state) {
    if (moveAButton) {
      button->transform.Translate(engine::Vec3(nudge, 0, 0));
      nudge = -nudge;
    }
    world->Step(kFrame);
    ++frames;
  }
  const uint64_t layouts = events->Layout().LayoutCount() - layoutsBefore;
  state.counters["layouts_per_frame"] = frames ? double(layouts) / frames : 0.0;
}

void BM_MainMenuFrame(benchmark::State& state) { RunMenuFrames(state, false); }
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_MainMenuFrameMoving(benchmark::State& state) { RunMenuFrames(state, true); }
BENCHMARK(BM_MainMenuFrameMoving)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
