#pragma once
// A monkey at the controls: random taps, drags, two-finger touches, joystick pushes, jumps,
// interface clicks, walks and scene loads, chosen from one seed so a run can be played again
// exactly. After every frame it checks the invariants that engine modules and the game
// register (an object destroyed is gone, the player stands on something, ...); the first that
// fails ends the run with what the monkey did last.
//
// Its actions go through the same paths a player's do: raw pointer and key input for taps,
// touches and jumps, and the headless script commands (ui, tap, walk, drag, joystick, load)
// for the rest, so a refused action (a tap on something hidden) is simply a wasted one.
#include "engine/script/ScriptRunner.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace engine {

class World;

class Monkey {
 public:
  // "" while the invariant holds, else what is wrong (naming objects and values).
  using Check = std::function<std::string(World&)>;
  // Adds an invariant checked after every frame (idempotent by name).
  static void AddInvariant(const std::string& name, Check check);

  explicit Monkey(uint64_t seed);

  // Before a frame: goes on with the current action or starts a new one.
  void BeforeFrame(World& world, float frameSeconds);
  // After a frame: every invariant; "" when all hold, else the failure and the last actions.
  std::string AfterFrame(World& world);

  uint64_t Seed() const { return seed; }
  long long Actions() const { return actions; }

 private:
  void StartAction(World& world);
  bool RunScriptLine(const std::string& line);
  void Note(const std::string& what);

  uint64_t seed;
  std::mt19937_64 random;
  long long actions = 0;
  long long frame = 0;
  // The action under way: a script line, or raw input steps, one per frame.
  std::unique_ptr<ScriptRunner> script;
  std::deque<std::function<void(World&)>> steps;
  std::deque<std::string> recent;  // the last actions, for the failure message
};

}  // namespace engine
