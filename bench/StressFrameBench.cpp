// One whole headless frame under load (bench/fixtures/stress): an 80 × 80 m floor with 500
// static pillars 3 m apart, the player's character controller running a circle at 4 m/s,
// three agents at 3.6 m/s chasing him and casting a ray from their eyes to him every fixed
// step, and 300 behaviours that count a timer down and look an object up by name every frame.
// World::Step(0.02): one fixed step per frame. The chapter-1 level has 0.17 ms per frame.
#include "app/Application.h"
#include "engine/EngineSystems.h"
#include "engine/content/Content.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/platform/AppServices.h"

// Bench programs are one file each: the timer behaviour of the engine tests comes in whole.
#include "tests/support/Probes.cpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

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

void BM_StressFrame(benchmark::State& state) {
  auto world = StressWorld();
  if (!world) return state.SkipWithError("the stress scene did not load");
  for (int i = 0; i < 100; ++i) world->Step(kFrame);  // everyone started and moving
  for (auto _ : state) world->Step(kFrame);  // the time column is microseconds per frame
}
BENCHMARK(BM_StressFrame)->Unit(benchmark::kMicrosecond);

// Loading it, navmesh bake of the 80 × 80 m floor included (a level load has 100 ms).
void BM_StressSceneLoad(benchmark::State& state) {
  auto world = StressWorld();
  if (!world) return state.SkipWithError("the stress scene did not load");
  for (auto _ : state) world->LoadSceneNow("stress");
  state.counters["navmesh_ms"] = world->GetSystem<NavMeshSystem>()->LastBake().milliseconds;
}
BENCHMARK(BM_StressSceneLoad)->Unit(benchmark::kMillisecond);

}  // namespace
