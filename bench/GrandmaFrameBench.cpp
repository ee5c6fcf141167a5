// One headless frame of the chapter-1 level (content/) while grandma chases the player across
// the living room: she sees him (a sight ray every frame), heads for him, and whenever she
// comes within 4 m he is somewhere else at the far end of the room, so she never catches him.
// Grandpa is kept out of this one (switched off); BM_GrandparentsChaseFrame has both of them
// after the player. World::Step(0.02): exactly one fixed step per frame. Target: at most
// 0.17 ms per frame.
#include "bench/support/HeadlessGame.h"
#include "engine/core/World.h"
#include "game/adversaries/HumanMa.h"
#include "game/adversaries/HumanPa.h"
#include "game/core/VariblesGlobal.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace {

using engine::Vec3;

constexpr float kFrame = 0.02f;

// Where the player stands in turn: the ends of the living room, in her view of each other.
const std::vector<Vec3> kPlayerSpots = {Vec3(-102.5f, 0.91f, -84.5f), Vec3(-89.5f, 0.91f, -85.5f)};
// With grandpa too: the room's corners and the east end, each in view of his post and of the
// middle of the room.
const std::vector<Vec3> kSpotsForBoth = {Vec3(-101.5f, 0.91f, -79.2f), Vec3(-89.5f, 0.91f, -85.5f),
                                         Vec3(-89.8f, 0.91f, -79.8f), Vec3(-94.0f, 0.91f, -86.8f)};

struct Chase {
  std::unique_ptr<engine::World> world;
  engine::GameObject* player = nullptr;
  std::vector<engine::GameObject*> chasers;
  std::vector<Vec3> spots;
  int jumps = 0;

  float Nearest(const Vec3& p) const {
    float nearest = 1e9f;
    for (engine::GameObject* c : chasers) nearest = std::min(nearest, engine::Distance(c->transform.Position(), p));
    return nearest;
  }
  // Keeps the chase going: the player is somewhere else before anyone gets to him, at the spot
  // farthest from them all.
  void KeepAhead() {
    if (Nearest(player->transform.Position()) > 4.0f) return;
    Vec3 best = spots.front();
    for (const Vec3& s : spots) {
      if (Nearest(s) > Nearest(best)) best = s;
    }
    player->transform.SetPosition(best);
    ++jumps;
  }
};

bool StartChase(Chase& chase, bool withGrandpa) {
  chase.world = bench_support::NewHeadlessGameWorld();
  game::HumanPa::CameraPosition = true;
  game::HumanPa::State2 = 0;
  if (!chase.world->LoadSceneNow("level1")) return false;
  chase.player = chase.world->Find("FPSController");
  engine::GameObject* grandma = chase.world->Find("GrandMA");
  engine::GameObject* grandpa = chase.world->Find("GrandPA");
  if (!chase.player || !grandma || !grandpa) return false;
  chase.world->Step(kFrame);  // everyone started
  chase.chasers = {grandma};
  chase.spots = withGrandpa ? kSpotsForBoth : kPlayerSpots;
  if (withGrandpa) {
    chase.chasers.push_back(grandpa);
  } else {
    grandpa->SetActive(false);
  }
  // Grandma in the middle of the living room, grandpa at his post, the player away from both.
  grandma->GetComponent<game::HumanMa>()->TeleporteT(Vec3(-95.0f, 0.0f, -84.5f));
  chase.player->transform.SetPosition(chase.spots.front());
  for (int i = 0; i < 100; ++i) {  // the chase under way
    chase.KeepAhead();
    chase.world->Step(kFrame);
  }
  return true;
}

void BM_GrandmaChaseFrame(benchmark::State& state) {
  Chase chase;
  if (!StartChase(chase, false)) return state.SkipWithError("level1 did not load with grandma and the player");
  auto* ma = chase.chasers[0]->GetComponent<game::HumanMa>();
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

// Both of them after the player in the living room: two sight rays a frame, two agents.
void BM_GrandparentsChaseFrame(benchmark::State& state) {
  Chase chase;
  if (!StartChase(chase, true)) return state.SkipWithError("level1 did not load with both adversaries and the player");
  auto* ma = chase.chasers[0]->GetComponent<game::HumanMa>();
  auto* pa = chase.chasers[1]->GetComponent<game::HumanPa>();
  int maSeen = 0, paSeen = 0, paWalking = 0, frames = 0, caught = 0;
  for (auto _ : state) {
    chase.KeepAhead();
    chase.world->Step(kFrame);
    ++frames;
    maSeen += game::VariblesGlobal::MaSee;
    paSeen += game::VariblesGlobal::PaSee;
    paWalking += pa->State == game::HumanPa::kWalk && !game::HumanPa::CameraPosition;
    caught += ma->State == game::HumanMa::kAttack || pa->State == game::HumanPa::kAttack;
  }
  state.counters["grandma_seen_share"] = frames ? double(maSeen) / frames : 0.0;
  state.counters["grandpa_seen_share"] = frames ? double(paSeen) / frames : 0.0;
  state.counters["grandpa_away_share"] = frames ? double(paWalking) / frames : 0.0;
  state.counters["caught_frames"] = caught;
  state.counters["player_jumps"] = chase.jumps;
}
BENCHMARK(BM_GrandparentsChaseFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
