// One headless frame of the chapter-1 level (content/) while grandma chases the player across
// the living room: she sees him (a sight ray every frame), heads for him, and whenever she
// comes within 4 m he is somewhere else at the far end of the room, so she never catches him.
// World::Step(0.02): exactly one fixed step per frame. Target: at most 0.17 ms per frame.
#include "app/Application.h"
#include "engine/EngineSystems.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/AppServices.h"
#include "game/adversaries/HumanMa.h"
#include "game/core/VariblesGlobal.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace {

using engine::Vec3;

constexpr float kFrame = 0.02f;

// Where the player stands in turn: the ends of the living room, in her view of each other.
constexpr std::array<Vec3, 2> kPlayerSpots = {Vec3(-102.5f, 0.91f, -84.5f), Vec3(-89.5f, 0.91f, -85.5f)};

struct Chase {
  std::unique_ptr<engine::World> world;
  engine::GameObject* player = nullptr;
  engine::GameObject* grandma = nullptr;
  int spot = 0;
  int jumps = 0;

  // Keeps the chase going: the player is somewhere else before she gets to him.
  void KeepAhead() {
    if (engine::Distance(grandma->transform.Position(), player->transform.Position()) > 4.0f) return;
    spot = 1 - spot;
    player->transform.SetPosition(kPlayerSpots[spot]);
    ++jumps;
  }
};

bool StartChase(Chase& chase) {
  static bool registered = [] {
    app::RegisterEverything();
    return true;
  }();
  (void)registered;
  engine::AppServices::SetHeadless(true);
  engine::Log::SetMinLevel(engine::LogLevel::Error);
  game::VariblesGlobal::ResetToProgramStart();
  chase.world = std::make_unique<engine::World>();
  chase.world->SetContent(std::make_shared<engine::Content>(PANSELHILL_SOURCE_DIR "/content"));
  engine::InstallEngineSystems(*chase.world);
  if (!chase.world->LoadSceneNow("level1")) return false;
  chase.player = chase.world->Find("FPSController");
  chase.grandma = chase.world->Find("GrandMA");
  if (!chase.player || !chase.grandma) return false;
  chase.world->Step(kFrame);  // everyone started
  // Grandma in the middle of the living room, the player at its west end.
  chase.grandma->GetComponent<game::HumanMa>()->TeleporteT(Vec3(-95.0f, 0.0f, -84.5f));
  chase.player->transform.SetPosition(kPlayerSpots[0]);
  for (int i = 0; i < 100; ++i) {  // the chase under way
    chase.KeepAhead();
    chase.world->Step(kFrame);
  }
  return true;
}

void BM_GrandmaChaseFrame(benchmark::State& state) {
  Chase chase;
  if (!StartChase(chase)) return state.SkipWithError("level1 did not load with grandma and the player");
  auto* ma = chase.grandma->GetComponent<game::HumanMa>();
  int seenFrames = 0, frames = 0, caught = 0;
  for (auto _ : state) {  // the time column is microseconds per frame
    chase.KeepAhead();
    chase.world->Step(kFrame);
    ++frames;
    seenFrames += game::VariblesGlobal::MaSee;
    caught += ma->State == game::HumanMa::kAttack;
  }
  state.counters["seen_share"] = frames ? double(seenFrames) / frames : 0.0;
  state.counters["caught_frames"] = caught;
  state.counters["player_jumps"] = chase.jumps;
}
BENCHMARK(BM_GrandmaChaseFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
