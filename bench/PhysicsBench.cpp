// One physics step of a level-sized world: 500 static colliders (walls and furniture on a
// 60 × 60 m floor), 20 loose rigid bodies, 3 kinematic agents moved by code, the player's
// character controller walking, and 10 sight rays. Target: ≤ 0.1 ms median per step on one
// core (a Release build). "BodiesMoving" keeps the loose bodies awake by kicking them.
#include "app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/AppServices.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace engine;

// Times physics alone on a world built afresh for each benchmark run. Build fills the World, lets
// it settle and returns it with raw pointers to the objects the loop drives; they point into the
// World, so they hold only while the Level keeps it alive. RunSteps then moves agents and player,
// casts the rays and calls FixedStep directly, so other World systems stay out of the timed loop.
struct Level {
  std::unique_ptr<World> world;
  PhysicsWorld* physics = nullptr;
  std::vector<GameObject*> agents;
  std::vector<Rigidbody*> bodies;
  CharacterController* player = nullptr;
};

GameObject* Solid(World& w, const std::string& name, Vec3 at, Vec3 size) {
  GameObject* go = w.CreateObject(name);
  // Inactive until position and size are set, so the object is switched on only with its final
  // shape.
  go->SetActive(false);
  go->SetStatic(true);
  go->transform.SetPosition(at);
  go->AddComponent<BoxCollider>()->size = size;
  go->SetActive(true);
  return go;
}

Level Build() {
  app::RegisterEverything();
  AppServices::SetHeadless(true);
  Log::SetMinLevel(LogLevel::Warning);
  Level l;
  l.world = std::make_unique<World>();
  World& w = *l.world;
  l.physics = w.AddSystem(std::make_unique<PhysicsWorld>());
  // One metre thick and centred at -0.5, so its top lies at y = 0, the height everything else
  // stands on.
  Solid(w, "Floor", Vec3(0, -0.5f, 0), Vec3(60, 1, 60));
  // 499 more: walls along a grid of rooms and a piece of furniture in each cell.
  int made = 1;
  // i up to 399 puts one wall in each of the 20 × 20 cells; 400 to 498 start again from the first
  // cell with 99 tables. For i = 45, gx = 5 and gz = 2: the cell is (-13.5, 0, -22.5) and its wall
  // is centred at (-12, 1.4, -22.5).
  for (int i = 0; made < 500; ++i) {
    int gx = i % 20, gz = (i / 20) % 20;
    Vec3 cell(-28.5f + float(gx) * 3, 0, -28.5f + float(gz) * 3);
    switch (i / 400) {
      case 0: Solid(w, "Wall" + std::to_string(i), cell + Vec3(1.5f, 1.4f, 0), Vec3(0.15f, 2.8f, 1.8f)); break;
      default: Solid(w, "Table" + std::to_string(i), cell + Vec3(0, 0.4f, 0.8f), Vec3(0.8f, 0.8f, 0.5f)); break;
    }
    ++made;
  }
  for (int i = 0; i < 20; ++i) {
    GameObject* go = w.CreateObject("Loose" + std::to_string(i));
    go->SetActive(false);
    go->transform.SetPosition(Vec3(-10 + float(i), 0.2f, 1.5f));
    go->AddComponent<BoxCollider>()->size = Vec3(0.3f);
    l.bodies.push_back(go->AddComponent<Rigidbody>());
    go->SetActive(true);
  }
  for (int i = 0; i < 3; ++i) {
    GameObject* go = w.CreateObject("Agent" + std::to_string(i));
    go->SetActive(false);
    go->transform.SetPosition(Vec3(float(i) * 6, 0, -1.5f));
    auto* capsule = go->AddComponent<CapsuleCollider>();
    capsule->height = 1.8f;
    capsule->radius = 0.35f;
    // Half the height, so the transform's position is at the feet.
    capsule->center = Vec3(0, 0.9f, 0);
    go->AddComponent<SphereCollider>()->isTrigger = true;
    go->AddComponent<Rigidbody>()->isKinematic = true;
    go->SetActive(true);
    l.agents.push_back(go);
  }
  GameObject* player = w.CreateObject("Player");
  player->SetActive(false);
  player->transform.SetPosition(Vec3(0, 0, 0));
  l.player = player->AddComponent<CharacterController>();
  l.player->height = 1.8f;
  l.player->radius = 0.4f;
  l.player->center = Vec3(0, 0.9f, 0);
  player->SetActive(true);
  // Let everything settle (the loose bodies come to rest and sleep).
  for (int i = 0; i < 300; ++i) {
    // 300 steps of 0.02 s make 6 s of game time, outside the timed loop.
    l.player->Move(Vec3(0, -0.02f, 0));
    w.Step(0.02f);
  }
  return l;
}

void RunSteps(benchmark::State& state, bool kickBodies) {
  Level l = Build();
  World& w = *l.world;
  long long step = 0;
  float sightHits = 0;
  for (auto _ : state) {
    float t = float(step) * 0.02f;
    for (size_t i = 0; i < l.agents.size(); ++i) {
      // The 2 rad offset per agent keeps them out of phase on their 2 × 0.3 m ellipses.
      float a = t * 0.5f + float(i) * 2.0f;
      l.agents[i]->transform.SetPosition(Vec3(float(i) * 6 + 2 * std::cos(a), 0, -1.5f + 0.3f * std::sin(a)));
    }
    // Every 50 steps is once per simulated second, starting with the first step.
    if (kickBodies && step % 50 == 0) {
      for (Rigidbody* rb : l.bodies) rb->AddForce(Vec3(0, 3, 0), ForceMode::VelocityChange);
    }
    float a = t * 0.8f;
    // 0.08 m per 0.02 s step is 4 m/s; turning at 0.8 rad/s, that is a circle of 5 m radius if
    // nothing blocks it.
    l.player->Move(Vec3(std::cos(a) * 0.08f, -0.02f, std::sin(a) * 0.08f));
    for (int r = 0; r < 10; ++r) {
      Vec3 eye(-9.0f + float(r) * 2, 1.7f, 8.0f);
      RaycastHit hit;
      // The target is a fixed point above the origin, not the walking player.
      if (Physics::Raycast(eye, Vec3(0, 0.8f, 0) - eye, hit)) sightHits += 1;
    }
    l.physics->FixedStep(w);
    ++step;
  }
  state.counters["sight_hits_per_step"] = sightHits / float(step);
  state.counters["colliders"] = double(l.physics->ColliderCount());
  state.counters["bodies"] = double(l.physics->BodyCount());
}

void BM_PhysicsStep(benchmark::State& state) { RunSteps(state, false); }
void BM_PhysicsStepBodiesMoving(benchmark::State& state) { RunSteps(state, true); }

BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PhysicsStepBodiesMoving)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
