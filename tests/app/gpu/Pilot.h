#pragma once
// Plays the desktop game as a player at the keyboard and mouse does, by sight: after every frame
// it looks at where the player stands and looks, and sends the next real X events (W A S D held
// to walk along the navmesh, a drag to turn the view, a click on what it wants to use). It runs
// in the game's own process only to see the world; everything it does reaches the game through
// the X server.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "tests/app/gpu/SyntheticX.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace x_test {

class Pilot {
 public:
  using Condition = std::function<bool()>;
  using Target = std::function<engine::GameObject*()>;

  Pilot(engine::World& world, SyntheticInput& input, int windowWidth, int windowHeight);
  ~Pilot();

  // The tasks, played in order. Each has a time limit (game seconds); running out fails the run.
  // Turns the view by dragging: degrees to the right and up.
  void Look(float rightDegrees, float upDegrees);
  // Walks to the object with the keys until within `within` metres of it (or of the navmesh
  // point nearest it).
  void Walk(std::string object, float within = 1.2f);
  // Turns to the target and clicks on it until `done` holds.
  void Use(std::string what, Target target, Condition done);
  // Walks at the object, following it, until `done` holds; being caught on the way is the
  // point, not a setback.
  void Chase(std::string object, Condition done);
  // Waits until `done` holds. With `resumeHere`, a catch later on takes the run back here
  // (instead of to the last walk), to wait again.
  void Until(std::string what, Condition done, float limitSeconds = 20.0f, bool resumeHere = false);

  // After each frame. False once every task is done or one failed (Failure() says which).
  bool Tick();
  const std::string& Failure() const { return failure; }
  // Each task as it started and ended, with the game time.
  const std::vector<std::string>& Journal() const { return journal; }

  // One task (the kinds above are made in Pilot.cpp).
  struct Task;

 private:
  struct Gesture;
  void Add(std::unique_ptr<Task> task);
  void Note(const std::string& line);
  void HoldKeys(const std::set<std::string>& keys);
  void LetGo();
  bool Caught() const;

  engine::World& world;
  SyntheticInput& input;
  int width, height;
  std::vector<std::unique_ptr<Task>> tasks;
  size_t current = 0;
  std::set<std::string> held;
  std::unique_ptr<Gesture> gesture;
  bool waitingForRespawn = false;
  std::string failure;
  std::vector<std::string> journal;
};

}  // namespace x_test
