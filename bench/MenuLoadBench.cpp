// Loading the menu scenes and the game-over scene headless, as the game does on a scene change:
// the scene's objects, the navmesh bake, every Start and a first frame. Target: each well under
// the 100 ms of a level load; the main menu counts towards the 0.5 s from start to the menu.
#include "app/Application.h"
#include "engine/EngineSystems.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/AppServices.h"
#include "game/core/VariblesGlobal.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace {

constexpr std::array<const char*, 5> kScenes = {"MainMenu", "gamemodes", "language", "infocharacter", "gameover"};

void BM_LoadMenuScene(benchmark::State& state) {
  static bool registered = [] {
    app::RegisterEverything();
    return true;
  }();
  (void)registered;
  engine::AppServices::SetHeadless(true);
  engine::Log::SetMinLevel(engine::LogLevel::Error);
  const char* scene = kScenes[size_t(state.range(0))];
  auto content = std::make_shared<engine::Content>(PANSELHILL_SOURCE_DIR "/content");
  for (auto _ : state) {
    state.PauseTiming();
    game::VariblesGlobal::ResetToProgramStart();
    auto world = std::make_unique<engine::World>();
    world->SetContent(content);
    engine::InstallEngineSystems(*world);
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
