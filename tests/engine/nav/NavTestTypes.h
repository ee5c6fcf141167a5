#pragma once
// Behaviours of the navigation tests.
#include "engine/content/TypeRegistry.h"
#include "engine/core/Behaviour.h"

namespace testing_support {

// A stand-in for the game's first-person movement: it walks its character controller by the
// scripted joystick at 4 m/s relative to its facing, with gravity.
class NavTestPlayer : public engine::Behaviour {
 public:
  float speed = 4.0f;  // m/s at full stick
  static void Bind(engine::TypeBuilder<NavTestPlayer>& t);
  void Update() override;

 private:
  float fallSpeed = 0;
};

// Counts what enters and leaves its object's trigger, like a door's sensor.
class TriggerCounter : public engine::Behaviour {
 public:
  int enters = 0;
  int exits = 0;
  static void Bind(engine::TypeBuilder<TriggerCounter>& t);
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};

// Registers the navigation tests' own types (once; call before loading their scenes).
void RegisterNavTestTypes();

}  // namespace testing_support
