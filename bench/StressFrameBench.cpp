// One whole headless frame under load (bench/fixtures/stress): an 80 × 80 m floor with 500
// static pillars 3 m apart, the player's character controller running a circle at 4 m/s,
// three agents at 3.6 m/s chasing him and casting a ray from their eyes to him every fixed
// step, and 300 behaviours that count a timer down and look an object up by name every frame.
// World::Step(0.02): one fixed step per frame. The chapter-1 level has 0.17 ms per frame.
// Static colliders cost nothing per step: with 8,000 boxes the frame costs about what it
// costs with the scene's 500.
#include "app/Application.h"
#include "engine/EngineSystems.h"
#include "engine/content/Content.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/AppServices.h"

// Bench programs are one file each: the timer behaviour of the engine tests comes in whole.
#include "tests/support/Probes.cpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace engine;

constexpr float kFrame = 0.02f;

// Runs its character controller round a circle (centred `radius` to the -x of where it
// starts) at `speed`, with gravity.
class StressRunner : public Behaviour {
 public:
  float radius = 10.0f;
  float speed = 4.0f;
  static void Bind(TypeBuilder<StressRunner>& t) {
    t.Field("radius", &StressRunner::radius).Field("speed", &StressRunner::speed);
  }
  void Start() override { centre = GetTransform().Position() - Vec3(radius, 0, 0); }
  void Update() override {
    auto* controller = GetGameObject().GetComponent<CharacterController>();
    float dt = GetWorld().time.deltaTime();
    angle += speed / radius * dt;
    Vec3 onCircle = centre + Vec3(radius * std::cos(angle), 0, radius * std::sin(angle));
    Vec3 toward = onCircle - GetTransform().Position();
    toward.y = 0;
    fall = controller->IsGrounded() ? -1.0f : fall + Physics::Gravity().y * dt;
    controller->Move(Normalized(toward) * speed * dt + Vec3(0, fall * dt, 0));
  }

 private:
  Vec3 centre{0};
  float angle = 0;
  float fall = 0;
};

// An adversary's load: chase the player and look at him from the eyes every fixed step.
class StressWatcher : public Behaviour {
 public:
  int seen = 0;
  static void Bind(TypeBuilder<StressWatcher>& t) { t.Field("seen", &StressWatcher::seen); }
  void Start() override {
    player = GetWorld().Find("Player");
    agent = GetGameObject().GetComponent<NavMeshAgent>();
  }
  void Update() override {
    if (player && agent) agent->SetDestination(player->transform.Position());
  }
  void FixedUpdate() override {
    if (!player) return;
    Vec3 eye = GetTransform().Position() + Vec3(0, 1.7f, 0);
    Vec3 to = player->transform.Position() + Vec3(0, 0.8f, 0);
    RaycastHit hit;
    if (Physics::Raycast(eye, Normalized(to - eye), hit) && hit.gameObject == player.Get()) ++seen;
  }

 private:
  Ref<GameObject> player;
  Ref<NavMeshAgent> agent;
};

std::unique_ptr<World> StressWorld() {
  static bool registered = [] {
    app::RegisterEverything();
    testing_support::RegisterProbeTypes();
    Types().Add<StressRunner>("StressRunner");
    Types().Add<StressWatcher>("StressWatcher");
    return true;
  }();
  (void)registered;
  AppServices::SetHeadless(true);
  Log::SetMinLevel(LogLevel::Warning);
  auto world = std::make_unique<World>();
  world->SetContent(std::make_shared<Content>(PANSELHILL_SOURCE_DIR "/bench/fixtures/stress"));
  InstallEngineSystems(*world);
  if (!world->LoadSceneNow("stress")) return nullptr;
  return world;
}

// More static boxes round the floor, out of everyone's way, until there are `total` in all
// (the scene has 500): what the physics step costs for level geometry nobody moves.
void AddStaticBoxes(World& world, int total) {
  int made = 500;
  for (int gz = -45; made < total; ++gz) {
    for (int gx = -45; gx <= 45 && made < total; ++gx) {
      if (std::abs(gx) < 15 && std::abs(gz) < 15) continue;  // the floor and a margin round it
      GameObject* box = world.CreateObject("Box" + std::to_string(made));
      box->SetActive(false);
      box->SetStatic(true);
      box->transform.SetPosition(Vec3(float(gx) * 3.0f, 1.0f, float(gz) * 3.0f));
      box->AddComponent<BoxCollider>()->size = Vec3(0.5f, 2.0f, 0.5f);
      box->SetActive(true);
      ++made;
    }
  }
}

void RunStressFrames(benchmark::State& state, World& world) {
  for (int i = 0; i < 100; ++i) world.Step(kFrame);  // everyone started and moving
  for (auto _ : state) world.Step(kFrame);  // the time column is microseconds per frame
  state.counters["colliders"] = double(world.GetSystem<PhysicsWorld>()->ColliderCount());
}

// The argument is the number of static boxes: 500 as the scene has them, or 8,000, which
// should cost about the same.
void BM_StressFrame(benchmark::State& state) {
  auto world = StressWorld();
  if (!world) return state.SkipWithError("the stress scene did not load");
  AddStaticBoxes(*world, int(state.range(0)));
  RunStressFrames(state, *world);
}
BENCHMARK(BM_StressFrame)->Arg(500)->Arg(8000)->Unit(benchmark::kMicrosecond);

// The same without the 300 timers: the floor, the boxes, the running player and the three
// watchers with their sight rays, so physics and navigation can be compared alone.
void BM_StressFramePhysicsAndNav(benchmark::State& state) {
  auto world = StressWorld();
  if (!world) return state.SkipWithError("the stress scene did not load");
  GameObject* timers = world->Find("Timers");
  if (!timers) return state.SkipWithError("the stress scene has no \"Timers\"");
  timers->SetActive(false);
  RunStressFrames(state, *world);
}
BENCHMARK(BM_StressFramePhysicsAndNav)->Unit(benchmark::kMicrosecond);

// Loading it, navmesh bake of the 80 × 80 m floor included (a level load has 100 ms).
void BM_StressSceneLoad(benchmark::State& state) {
  auto world = StressWorld();
  if (!world) return state.SkipWithError("the stress scene did not load");
  for (auto _ : state) world->LoadSceneNow("stress");
  state.counters["navmesh_ms"] = world->GetSystem<NavMeshSystem>()->LastBake().milliseconds;
}
BENCHMARK(BM_StressSceneLoad)->Unit(benchmark::kMillisecond);

}  // namespace
