#pragma once
// Behaviours that record what the engine does to them, for engine tests.
#include "engine/content/TypeRegistry.h"
#include "engine/core/World.h"

#include <string>
#include <vector>

namespace testing_support {

// Appends "<object>:<hook>" to a shared journal for every lifecycle hook.
class LifecycleProbe : public engine::Behaviour {
 public:
  static std::vector<std::string>& Journal();

  int starts = 0;
  int updates = 0;
  int fixedUpdates = 0;
  float firstUpdateTime = -1;
  std::string label;               // a field to set from content
  engine::Ref<engine::GameObject> target;  // an object reference field
  float speed = 1.5f;              // a field with a default
  int clicks = 0;

  static void Bind(engine::TypeBuilder<LifecycleProbe>& t);
  void Click() { ++clicks; }

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Note(const char* hook);
};

// Counts down a timer and looks an object up by name every frame (benchmarks use it too).
class TimerProbe : public engine::Behaviour {
 public:
  float timer = 10.0f;
  std::string lookFor = "Player";
  int found = 0;
  static void Bind(engine::TypeBuilder<TimerProbe>& t);
  void Update() override;
};

// Declares one lookup of each kind and notes at Start what they held.
//   "Target" (Ref<GameObject>), "Helper" (its LifecycleProbe), "Sleeper" (FindOnUse, may be
//   switched off at start), objects tagged "Marker" (all), "Props/crate" (a Prefab), and
//   "SecondOnly" only in the scene "second".
class LookupProbe : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> target;
  engine::Ref<LifecycleProbe> helper;
  engine::FindOnUse<> sleeper;
  std::vector<engine::Ref<engine::GameObject>> markers;
  engine::Prefab crate;
  engine::Ref<engine::GameObject> secondOnly;

  // What Start saw.
  engine::GameObject* targetAtStart = nullptr;
  LifecycleProbe* helperAtStart = nullptr;
  size_t markersAtStart = 0;

  static void Bind(engine::TypeBuilder<LookupProbe>& t);
  void Start() override;
};

// Class-wide fields, as game state classes have them.
struct ProbeState {
  static int Counter;
  static float Ratio;
  static std::string Word;
  static void Bind(engine::TypeBuilder<ProbeState>& t);
};

void RegisterProbeTypes();

}  // namespace testing_support
