#pragma once
// Per-behaviour timings, to find what makes a frame slow. Switched on (`--timings MS` in the
// headless game), the world times each behaviour's FixedUpdate, Update and LateUpdate: a
// behaviour that spends more than the threshold in one frame is written to the event log as
// "slow_behaviour" {"object", "behaviour", "ms"}, and RecordTotals writes, per behaviour type,
// the calls, the total and the slowest frame as "behaviour_timing" lines, the costliest first.
// Switched off (the default) the world pays one test per frame phase and nothing is timed.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Behaviour;
class World;

class BehaviourTimings {
 public:
  // Seconds on a steady clock; tests pass a clock of their own.
  using Clock = std::function<double()>;

  explicit BehaviourTimings(double thresholdMs, Clock clock = {});

  // Switches `world`'s timings on with a threshold in milliseconds (0: every behaviour that
  // ran goes to the log each frame), or off.
  static BehaviourTimings& SwitchOn(World& world, double thresholdMs, Clock clock = {});
  static void SwitchOff(World& world);
  // `world`'s timings, or null while they are off.
  static BehaviourTimings* Of(const World& world);

  // Runs `hook` (Update, FixedUpdate, LateUpdate) on `behaviour` and adds its time to the
  // frame's.
  void Run(Behaviour& behaviour, void (Behaviour::*hook)());
  // The frame is over: the behaviours over the threshold go to the event log.
  void EndFrame();

  struct TypeTotal {
    std::string type;
    long long calls = 0;
    double totalMs = 0;
    double slowestFrameMs = 0;  // of one behaviour of this type in one frame
  };
  // Per behaviour type since the timings were switched on, the largest total first.
  std::vector<TypeTotal> Totals() const;
  void RecordTotals() const;

  double ThresholdMs() const { return thresholdMs; }

 private:
  struct FrameEntry {
    std::string object;
    std::string type;
    std::type_index typeKey;
    double ms = 0;
  };
  double thresholdMs;
  Clock clock;
  std::unordered_map<const Behaviour*, FrameEntry> frame;
  std::unordered_map<std::type_index, TypeTotal> totals;
};

}  // namespace engine
