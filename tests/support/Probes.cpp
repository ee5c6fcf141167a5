/*
 * Gives engine tests behaviours whose traces can be checked afterwards. LifecycleProbe writes most
 * hooks to one journal shared by its instances but only counts Update and FixedUpdate, LookupProbe
 * copies what its lookups held at Start, and TimerProbe does a small fixed job each frame. The
 * Bind functions tie names to members, and RegisterProbeTypes adds the four types to the engine's
 * registry.
 */
#include "tests/support/Probes.h"

namespace testing_support {

std::vector<std::string>& LifecycleProbe::Journal() {
  // Lives until the program ends, so entries from an earlier test stay until someone clears them
  // through the returned reference.
  static std::vector<std::string> journal;
  return journal;
}

void LifecycleProbe::Bind(engine::TypeBuilder<LifecycleProbe>& t) {
  t.Field("label", &LifecycleProbe::label)
      .Field("target", &LifecycleProbe::target)
      .Field("speed", &LifecycleProbe::speed)
      .Field("clicks", &LifecycleProbe::clicks)
      .Method("Click", &LifecycleProbe::Click);
}

void LifecycleProbe::Note(const char* hook) { Journal().push_back(GetGameObject().Name() + ":" + hook); }
void LifecycleProbe::Awake() { Note("Awake"); }
void LifecycleProbe::OnEnable() { Note("OnEnable"); }
void LifecycleProbe::Start() {
  ++starts;
  Note("Start");
}
void LifecycleProbe::Update() {
  // The post-increment yields 0 only on the first call, so later frames leave the recorded time
  // alone.
  if (updates++ == 0) firstUpdateTime = GetWorld().time.time();
}
void LifecycleProbe::FixedUpdate() { ++fixedUpdates; }
void LifecycleProbe::OnDisable() { Note("OnDisable"); }
void LifecycleProbe::OnDestroy() { Note("OnDestroy"); }

void TimerProbe::Bind(engine::TypeBuilder<TimerProbe>& t) {
  t.Field("timer", &TimerProbe::timer).Field("lookFor", &TimerProbe::lookFor);
}

void TimerProbe::Update() {
  timer -= GetWorld().time.deltaTime();
  // A timer at 0.01 with a 0.02 step falls to -0.01 and restarts at 10; the overshoot is dropped.
  if (timer < 0) timer = 10.0f;
  if (GetWorld().Find(lookFor)) ++found;
}

void LookupProbe::Bind(engine::TypeBuilder<LookupProbe>& t) {
  t.FindsObject("Target", &LookupProbe::target)
      .FindsObject("Helper", &LookupProbe::helper)
      .FindsObject("Sleeper", &LookupProbe::sleeper)
      .FindsTag("Marker", &LookupProbe::markers)
      .UsesResource("Props/crate", &LookupProbe::crate)
      .FindsObject("SecondOnly", &LookupProbe::secondOnly, "second");
}

void LookupProbe::Start() {
  // Plain copies, so a test can still see what Start found if the references change later.
  targetAtStart = target.Get();
  helperAtStart = helper.Get();
  markersAtStart = markers.size();
}

int ProbeState::Counter = 0;
float ProbeState::Ratio = 0.5f;
std::string ProbeState::Word = "hello";

void ProbeState::Bind(engine::TypeBuilder<ProbeState>& t) {
  t.ClassField("Counter", &ProbeState::Counter)
      .ClassField("Ratio", &ProbeState::Ratio)
      .ClassField("Word", &ProbeState::Word);
}

void RegisterProbeTypes() {
  engine::Types().Add<LifecycleProbe>("LifecycleProbe");
  engine::Types().Add<TimerProbe>("TimerProbe");
  engine::Types().Add<LookupProbe>("LookupProbe");
  engine::Types().Add<ProbeState>("ProbeState");
}

}  // namespace testing_support
