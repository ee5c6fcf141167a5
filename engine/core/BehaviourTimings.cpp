/*
 * Times hook calls on behaviours and keeps two tables: one per behaviour for the current frame,
 * one per C++ type since switch-on. Run adds each call's time to both. EndFrame then raises the
 * per-type slowest frame, logs the entries over the threshold and empties the frame table, so it
 * has to follow the last Run of a frame or the sums carry over into the next. The instance hangs
 * in a service slot of the world, and an empty slot means the timings are off.
 */
#include "engine/core/BehaviourTimings.h"

#include "engine/core/Behaviour.h"
#include "engine/core/EventLog.h"
#include "engine/core/World.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace engine {

namespace {

double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Milliseconds to the microsecond: enough for a log line, and stable to read.
double Rounded(double ms) { return std::round(ms * 1000.0) / 1000.0; }

// Kept by the world; empty while the timings are off.
struct Switch {
  std::unique_ptr<BehaviourTimings> timings;
};

}  // namespace

BehaviourTimings& BehaviourTimings::SwitchOn(World& world, double thresholdMs, Clock clock) {
  auto& slot = world.Service<Switch>().timings;
  // Switching on again replaces the instance: totals restart from nothing, and a reference
  // returned earlier no longer points at a live object.
  slot = std::make_unique<BehaviourTimings>(thresholdMs, std::move(clock));
  return *slot;
}

void BehaviourTimings::SwitchOff(World& world) { world.Service<Switch>().timings.reset(); }

BehaviourTimings* BehaviourTimings::Of(const World& world) { return world.Service<Switch>().timings.get(); }

BehaviourTimings::BehaviourTimings(double thresholdMs, Clock clock)
    : thresholdMs(thresholdMs), clock(clock ? std::move(clock) : Clock(SteadySeconds)) {}

void BehaviourTimings::Run(Behaviour& behaviour, void (Behaviour::*hook)()) {
  // Names are taken before the call: the hook may destroy its own object.
  auto found = frame.find(&behaviour);
  // All hooks of one behaviour in a frame share one entry, so the threshold is held against their
  // sum: 3 ms in FixedUpdate and 2.5 ms in Update count as 5.5.
  if (found == frame.end()) {
    found = frame.emplace(&behaviour, FrameEntry{behaviour.GetGameObject().Name(), behaviour.TypeName(),
                                                 std::type_index(typeid(behaviour))})
                .first;
  }
  const double start = clock();
  (behaviour.*hook)();
  const double ms = (clock() - start) * 1000.0;
  found->second.ms += ms;
  TypeTotal& total = totals[found->second.typeKey];
  if (total.type.empty()) total.type = found->second.type;
  ++total.calls;
  total.totalMs += ms;
}

void BehaviourTimings::EndFrame() {
  std::vector<const FrameEntry*> slow;
  for (const auto& [behaviour, entry] : frame) {
    TypeTotal& total = totals[entry.typeKey];
    // This can only be known here, once the frame's hooks have been added up; Run sees single
    // calls.
    total.slowestFrameMs = std::max(total.slowestFrameMs, entry.ms);
    if (entry.ms > thresholdMs) slow.push_back(&entry);
  }
  // The slowest first, so the log reads in the order worth looking at.
  std::sort(slow.begin(), slow.end(), [](const FrameEntry* a, const FrameEntry* b) { return a->ms > b->ms; });
  for (const FrameEntry* entry : slow) {
    EventLog::Record("slow_behaviour", {{"object", entry->object}, {"behaviour", entry->type}, {"ms", Rounded(entry->ms)}});
  }
  frame.clear();
}

std::vector<BehaviourTimings::TypeTotal> BehaviourTimings::Totals() const {
  std::vector<TypeTotal> list;
  for (const auto& [key, total] : totals) list.push_back(total);
  std::sort(list.begin(), list.end(), [](const TypeTotal& a, const TypeTotal& b) {
    // Equal totals fall back to the name, so the order does not depend on how the hash map happens
    // to iterate.
    return a.totalMs != b.totalMs ? a.totalMs > b.totalMs : a.type < b.type;
  });
  return list;
}

void BehaviourTimings::RecordTotals() const {
  for (const TypeTotal& t : Totals()) {
    EventLog::Record("behaviour_timing", {{"behaviour", t.type},
                                          {"calls", t.calls},
                                          {"total_ms", Rounded(t.totalMs)},
                                          {"slowest_frame_ms", Rounded(t.slowestFrameMs)}});
  }
}

}  // namespace engine
