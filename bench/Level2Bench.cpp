// The chapter-2 level (content/, scene "level2") headless: its load with the navmesh bake, and
// one frame after the opening flight while grandma and the dog chase the player over the
// grounds and grandpa keeps his post by the camp fire: every one of them casts its sight ray
// each frame and whoever sees him heads for him, and whenever one comes within 4 m he is
// somewhere else across the grounds, so nobody catches him. World::Step(0.02): one fixed step
// per frame.
// Targets: a frame at most 0.17 ms; a load, bake included, at most 100 ms.
#include "bench/support/HeadlessGame.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSystem.h"
#include "game/adversaries/DogGrandpa.h"
#include "game/adversaries/HumanMa.h"
#include "game/core/VariblesGlobal.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace {

using engine::Vec3;

constexpr float kFrame = 0.02f;
constexpr float kFlightSeconds = 17.5f;

// Where the player stands in turn: the open lawns north and south-east of the house, each in
// view of the other and of the camp.
constexpr std::array<Vec3, 3> kPlayerSpots = {Vec3(-12.0f, 0.9f, 14.0f), Vec3(14.0f, 0.9f, 8.0f),
                                              Vec3(-16.0f, 0.9f, -4.0f)};

std::unique_ptr<engine::World> NewWorld() { return bench_support::NewHeadlessGameWorld(); }

void BM_Level2Load(benchmark::State& state) {
  auto world = NewWorld();
  for (auto _ : state) {
    if (!world->LoadSceneNow("level2")) return state.SkipWithError("level2 did not load");
  }
  const auto& bake = world->GetSystem<engine::NavMeshSystem>()->LastBake();
  state.counters["bake_ms"] = bake.milliseconds;
  state.counters["bake_triangles"] = bake.triangles;
  state.counters["bake_tiles"] = bake.tiles;
  state.counters["objects"] = double(world->ObjectCount());
}
BENCHMARK(BM_Level2Load)->Unit(benchmark::kMillisecond)->UseRealTime();

struct Chase {
  std::unique_ptr<engine::World> world;
  engine::GameObject* player = nullptr;
  std::array<engine::GameObject*, 3> adversaries{};  // grandma, the dog, grandpa
  int spot = 0;
  int jumps = 0;

  // Keeps the chase going: the player is elsewhere before anyone gets to him.
  void KeepAhead() {
    for (engine::GameObject* a : adversaries) {
      if (!a || engine::Distance(a->transform.Position(), player->transform.Position()) > 4.0f) continue;
      spot = (spot + 1) % int(kPlayerSpots.size());
      player->transform.SetPosition(kPlayerSpots[size_t(spot)]);
      ++jumps;
      return;
    }
  }
};

bool StartChase(Chase& chase) {
  chase.world = NewWorld();
  if (!chase.world->LoadSceneNow("level2")) return false;
  chase.player = chase.world->Find("FPSController");
  chase.adversaries = {chase.world->Find("GrandMA"), chase.world->Find("DogGrandPa"), chase.world->Find("GrandPA")};
  if (!chase.player || !chase.adversaries[0] || !chase.adversaries[1] || !chase.adversaries[2]) return false;
  // The opening flight, then the dog off grandpa's heels.
  for (float t = 0; t < kFlightSeconds; t += kFrame) chase.world->Step(kFrame);
  game::VariblesGlobal::game2_PosGrandPA = 1;
  chase.player->transform.SetPosition(kPlayerSpots[0]);
  for (int i = 0; i < 100; ++i) {  // the chase under way
    chase.KeepAhead();
    chase.world->Step(kFrame);
  }
  return true;
}

void BM_Level2ChaseFrame(benchmark::State& state) {
  Chase chase;
  if (!StartChase(chase)) return state.SkipWithError("level2 did not load with its adversaries and the player");
  int frames = 0, grandmaSaw = 0, dogSaw = 0, grandpaSaw = 0;
  for (auto _ : state) {  // the time column is microseconds per frame
    chase.KeepAhead();
    chase.world->Step(kFrame);
    ++frames;
    grandmaSaw += game::VariblesGlobal::MaSee;
    dogSaw += game::VariblesGlobal::DogSee;
    grandpaSaw += game::VariblesGlobal::PaSee;
  }
  state.counters["grandma_seen_share"] = frames ? double(grandmaSaw) / frames : 0.0;
  state.counters["dog_seen_share"] = frames ? double(dogSaw) / frames : 0.0;
  state.counters["grandpa_seen_share"] = frames ? double(grandpaSaw) / frames : 0.0;
  state.counters["player_jumps"] = chase.jumps;
}
BENCHMARK(BM_Level2ChaseFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
