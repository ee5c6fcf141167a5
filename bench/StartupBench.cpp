// From the start of a run to the main menu, headless, on the game's own content: the loading
// scene with its managers, the advertising SDK starting and filling both advertisements, the
// loading bar's frames (2 s of game time at 60 frames a second) and the main menu's load. The
// time measured is the work only, not the bar's own two seconds: the budget is 0.5 s of it.
#include "app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

void BM_StartToMainMenu(benchmark::State& state) {
  engine::Log::SetMinLevel(engine::LogLevel::Warning);
  char dataTemplate[] = "/tmp/panselhill-bench-XXXXXX";
  const char* dataDir = mkdtemp(dataTemplate);
  app::Options options;
  options.headless = true;
  options.online = true;
  options.dataDir = dataDir ? dataDir : "";
  app::Application application(options);
  if (!dataDir || !application.Init()) {
    state.SkipWithError("the run could not start");
    return;
  }
  engine::World& world = application.GetWorld();
  long long frames = 0;
  for (auto _ : state) {
    world.LoadSceneNow("loading");
    while (world.ActiveScene().name != "MainMenu" && frames < 100000000) {
      world.Step(1.0f / 60.0f);
      ++frames;
    }
  }
  state.counters["frames"] = benchmark::Counter(double(frames), benchmark::Counter::kAvgIterations);
  std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_StartToMainMenu)->Unit(benchmark::kMillisecond);

}  // namespace
