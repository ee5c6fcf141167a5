// Per-behaviour timings: each frame's slow behaviours in the event log, and the totals by type.
// The clock is the test's own, moved on by the behaviours themselves, so every figure is exact.
#include "engine/core/BehaviourTimings.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/EventLog.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

double fakeNow = 0;  // seconds

// Spends `updateMs` of the fake clock in each Update and `fixedMs` in each FixedUpdate.
class Spender : public Behaviour {
 public:
  double updateMs = 0;
  double fixedMs = 0;
  static void Bind(TypeBuilder<Spender>&) {}
  void Update() override { fakeNow += updateMs / 1000.0; }
  void FixedUpdate() override { fakeNow += fixedMs / 1000.0; }
};

class Idler : public Behaviour {
 public:
  static void Bind(TypeBuilder<Idler>&) {}
  void LateUpdate() override { fakeNow += 0.0001; }
};

class BehaviourTimingsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!Types().Find("Spender")) Types().Add<Spender>("Spender");
    if (!Types().Find("Idler")) Types().Add<Idler>("Idler");
  }
  void SetUp() override {
    fakeNow = 0;
    EventLog::Clear();
  }
  Spender& AddSpender(const char* name, double updateMs, double fixedMs = 0) {
    auto* s = world.CreateObject(name)->AddComponent<Spender>();
    s->updateMs = updateMs;
    s->fixedMs = fixedMs;
    return *s;
  }
  std::vector<EventLog::Entry> Logged(const char* event) {
    std::vector<EventLog::Entry> found;
    for (const auto& e : EventLog::Entries()) {
      if (e.event == event) found.push_back(e);
    }
    return found;
  }

  World world;
};

TEST_F(BehaviourTimingsTest, OnlyABehaviourOverTheThresholdInAFrameIsLoggedTheSlowestFirst) {
  AddSpender("Quick", 0.5);
  AddSpender("Slow", 3.0, 1.0);  // 3 ms in Update and 1 ms in each fixed step
  AddSpender("Slower", 6.0);
  world.CreateObject("Idle")->AddComponent<Idler>();
  BehaviourTimings::SwitchOn(world, 2.0, [] { return fakeNow; });

  world.Step(0.04f);  // two fixed steps: "Slow" spends 3 + 2 × 1 ms
  auto slow = Logged("slow_behaviour");
  ASSERT_EQ(slow.size(), 2u);
  EXPECT_EQ(slow[0].fields["object"], "Slower");
  EXPECT_DOUBLE_EQ(slow[0].fields["ms"].get<double>(), 6.0);
  EXPECT_EQ(slow[1].fields["object"], "Slow");
  EXPECT_EQ(slow[1].fields["behaviour"], "Spender");
  EXPECT_DOUBLE_EQ(slow[1].fields["ms"].get<double>(), 5.0);

  world.Step(0.0f);  // no fixed step: "Slow" stays over the threshold, at 3 ms
  EXPECT_EQ(Logged("slow_behaviour").size(), 4u);
}

TEST_F(BehaviourTimingsTest, TotalsAddUpEachTypesCallsAndItsSlowestFrame) {
  AddSpender("A", 1.0);
  AddSpender("B", 4.0);
  world.CreateObject("Idle")->AddComponent<Idler>();
  BehaviourTimings& timings = BehaviourTimings::SwitchOn(world, 100.0, [] { return fakeNow; });
  for (int i = 0; i < 3; ++i) world.Step(0.0f);

  auto totals = timings.Totals();
  ASSERT_GE(totals.size(), 2u);
  EXPECT_EQ(totals[0].type, "Spender");
  // Every hook is a call (Update and LateUpdate here: no fixed step in a frame of 0 s).
  EXPECT_EQ(totals[0].calls, 2 * 3 * 2);
  EXPECT_NEAR(totals[0].totalMs, 3 * (1.0 + 4.0), 1e-9);
  EXPECT_NEAR(totals[0].slowestFrameMs, 4.0, 1e-9);
  EXPECT_EQ(totals[1].type, "Idler");
  EXPECT_EQ(totals[1].calls, 3 * 2);
  EXPECT_NEAR(totals[1].totalMs, 0.3, 1e-9);
  EXPECT_TRUE(Logged("slow_behaviour").empty());

  timings.RecordTotals();
  auto lines = Logged("behaviour_timing");
  ASSERT_EQ(lines.size(), totals.size());
  EXPECT_EQ(lines[0].fields["behaviour"], "Spender");
  EXPECT_DOUBLE_EQ(lines[0].fields["total_ms"].get<double>(), 15.0);
  EXPECT_DOUBLE_EQ(lines[0].fields["slowest_frame_ms"].get<double>(), 4.0);
}

TEST_F(BehaviourTimingsTest, SwitchedOffNothingIsTimedOrLogged) {
  AddSpender("Slow", 50.0);
  BehaviourTimings::SwitchOn(world, 1.0, [] { return fakeNow; });
  BehaviourTimings::SwitchOff(world);
  world.Step(0.02f);
  EXPECT_EQ(BehaviourTimings::Of(world), nullptr);
  EXPECT_TRUE(Logged("slow_behaviour").empty());
  EXPECT_DOUBLE_EQ(fakeNow, 0.05) << "the behaviours still ran";
}

}  // namespace
