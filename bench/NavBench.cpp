// Navigation costs: baking the navmesh of a two-storey house (part of every level load, which
// has 100 ms in all; the bake should take at most half of it) and one crowd update of three
// agents walking through it (part of every frame).
#include "app/Application.h"
#include "engine/EngineSystems.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/platform/AppServices.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// The house of the navigation tests: two floors, eleven rooms, a staircase.
std::unique_ptr<engine::World> HouseWorld() {
  app::RegisterEverything();
  engine::AppServices::SetHeadless(true);
  engine::Log::SetMinLevel(engine::LogLevel::Warning);
  auto world = std::make_unique<engine::World>();
  world->SetContent(std::make_shared<engine::Content>(PANSELHILL_SOURCE_DIR "/tests/fixtures/nav"));
  engine::InstallEngineSystems(*world);
  if (!world->LoadSceneNow("house")) return nullptr;
  return world;
}

void BM_BakeHouseNavMesh(benchmark::State& state) {
  auto world = HouseWorld();
  if (!world) return state.SkipWithError("the house fixture did not load");
  auto* nav = world->GetSystem<engine::NavMeshSystem>();
  for (auto _ : state) nav->Rebake(*world);
  state.counters["polygons"] = nav->LastBake().polygons;
  state.counters["triangles"] = nav->LastBake().triangles;
}
BENCHMARK(BM_BakeHouseNavMesh)->Unit(benchmark::kMillisecond);

void BM_CrowdUpdateThreeAgents(benchmark::State& state) {
  auto world = HouseWorld();
  if (!world) return state.SkipWithError("the house fixture did not load");
  auto* nav = world->GetSystem<engine::NavMeshSystem>();
  // Rooms on both floors; each agent walks from one to the next.
  const std::vector<engine::Vec3> stops = {{-8, 0, -4}, {8, 4.2f, 4}, {0, 0, 4}, {-8, 4.2f, 4},
                                           {8, 0, 4},   {-8, 4.2f, -4}, {-1, 0, -4}, {0, 4.2f, 4}};
  std::vector<engine::NavMeshAgent*> agents = {world->Find("Walker")->GetComponent<engine::NavMeshAgent>()};
  for (engine::Vec3 start : {engine::Vec3(8, 0, 4), engine::Vec3(-6, 0, 0)}) {
    engine::GameObject* extra = world->CreateObject("Extra");
    extra->transform.SetPosition(start);
    agents.push_back(extra->AddComponent<engine::NavMeshAgent>());
  }
  std::vector<size_t> next = {1, 3, 5};
  world->Step(1.0f / 60.0f);  // sets the frame time the crowd steps by
  for (auto _ : state) {
    for (size_t i = 0; i < agents.size(); ++i) {
      if (agents[i]->pathPending()) continue;
      if (!agents[i]->hasPath() || agents[i]->remainingDistance() < 0.5f) {
        agents[i]->SetDestination(stops[next[i]]);
        next[i] = (next[i] + 1) % stops.size();
      }
    }
    nav->AfterUpdate(*world);
  }
}
BENCHMARK(BM_CrowdUpdateThreeAgents)->Unit(benchmark::kMicrosecond);

}  // namespace
