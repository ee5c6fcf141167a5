/*
 * Turns named bools into a moving figure. Enabling an animator enters it in the animation system,
 * whose Tick call then drives everything: it binds the rig's parts if needed, measures ground
 * speed, chooses a state, moves the blend weights and writes the mixed pose to the parts. Poses
 * are offsets from the rest placement recorded at binding, so nothing accumulates from frame to
 * frame. The per-state and per-part arrays are sized for the bound rig, which is why a changed rig
 * must be bound again before they are used.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace engine {

void Animator::Bind(TypeBuilder<Animator>& t) {
  t.Field("rig", &Animator::rig).Field("speed", &Animator::speed, {.min = 0, .unit = "times"})
      .Field("transition", &Animator::transition, {.min = 0, .unit = "s"});
}

void Animator::OnEnable() {
  if (auto* s = GetWorld().GetSystem<AnimationSystem>()) s->Add(*this);
}

void Animator::OnDisable() {
  if (auto* s = GetWorld().GetSystem<AnimationSystem>()) s->Remove(*this);
}

void Animator::SetBool(const std::string& name, bool value) {
  if (rig != RigKind::None) {
    const Rig& r = GetRig(rig);
    bool known = false;
    for (const RigState& s : r.states) {
      known = known || std::find(s.bools.begin(), s.bools.end(), name) != s.bools.end();
    }
    // An unknown name is reported once per rig and name, but still stored below, so GetBool
    // returns it and a rig set later can use it.
    if (!known) {
      const std::string rigName = RigName(rig);
      Log::Once(LogLevel::Warning, "anim-bool:" + rigName + ":" + name,
                "Animator on \"" + GetGameObject().Name() + "\": the " + rigName +
                    " rig has no parameter \"" + name + "\"");
    }
  }
  bools[name] = value;
}

bool Animator::GetBool(const std::string& name) const {
  auto it = bools.find(name);
  return it != bools.end() && it->second;
}

// The order of the rig's states is their priority: the first one with a set bool wins. A dog with
// both "isAttacking" and "isWalking" set attacks. With no bool set the rest state stays, and a rig
// without states gives -1.
int Animator::ChooseState() const {
  const Rig& r = GetRig(rig);
  if (r.states.empty()) return -1;
  int chosen = r.restState;
  for (size_t i = 0; i < r.states.size() && chosen == r.restState; ++i) {
    for (const std::string& b : r.states[i].bools) {
      if (GetBool(b)) {
        chosen = int(i);
        break;
      }
    }
  }
  const RigState& state = r.states[size_t(chosen)];
  // The chosen state can hand over to a quicker one: the dog's "walk" becomes "run" above 4.5 m/s,
  // though no run bool is set.
  if (!state.faster.empty() && groundSpeed > state.fasterAbove) {
    for (size_t i = 0; i < r.states.size(); ++i) {
      if (r.states[i].name == state.faster) return int(i);
    }
  }
  return chosen;
}

std::string Animator::ActiveState() const {
  const Rig& r = GetRig(rig);
  // Before the first binding, or after a rig change, `active` does not belong to this rig, so the
  // state is worked out afresh.
  int s = bound && rig == boundRig ? active : ChooseState();
  return s >= 0 && s < int(r.states.size()) ? r.states[size_t(s)].name : "";
}

float Animator::Weight(const std::string& state) const {
  const Rig& r = GetRig(boundRig);
  for (size_t i = 0; i < r.states.size() && i < weights.size(); ++i) {
    if (r.states[i].name == state) return weights[i];
  }
  return 0.0f;
}

void Animator::Rebind() {
  // Put the old parts back where they were before taking their placement as the rest again.
  for (Part& p : parts) {
    if (GameObject* o = p.object.Get()) {
      o->transform.SetLocalPosition(p.restPosition);
      o->transform.SetLocalRotation(p.restRotation);
    }
  }
  bound = false;
  BindParts();
}

void Animator::BindParts() {
  const Rig& r = GetRig(rig);
  boundRig = rig;
  parts.assign(r.parts.size(), Part{});
  // The nearest descendant of each name, breadth first.
  std::deque<Transform*> queue(GetTransform().Children().begin(), GetTransform().Children().end());
  while (!queue.empty()) {
    Transform* t = queue.front();
    queue.pop_front();
    const std::string& name = t->GetGameObject().Name();
    for (size_t i = 0; i < r.parts.size(); ++i) {
      // Only an empty slot is filled, so a deeper object with the same name cannot replace the
      // nearer one. A part not found stays empty and Tick skips it.
      if (!parts[i].object && r.parts[i] == name) {
        parts[i] = {Ref<GameObject>(&t->GetGameObject()), t->LocalPosition(), t->LocalRotation()};
      }
    }
    for (Transform* c : t->Children()) queue.push_back(c);
  }
  weights.assign(r.states.size(), 0.0f);
  inState.assign(r.states.size(), 0.0f);
  offsets.assign(r.parts.size(), PartOffset{});
  scratch.assign(r.parts.size(), PartOffset{});
  active = ChooseState();
  // A figure that appears already shows its state; blending starts with the first change.
  if (active >= 0) weights[size_t(active)] = 1.0f;
  bound = true;
}

void Animator::Tick(float seconds) {
  bool fresh = !bound || rig != boundRig;
  if (fresh) Rebind();
  const Rig& r = GetRig(rig);
  if (r.states.empty()) return;
  // Negative time or speed counts as zero, so the clocks never run backwards.
  const float dt = std::max(seconds, 0.0f) * std::max(speed, 0.0f);
  if (dt <= 0.0f && !fresh) return;  // a paused game holds the pose; nothing to move
  clock += dt;
  MeasureGroundSpeed(seconds);

  int chosen = ChooseState();
  if (chosen != active) {
    active = chosen;
    // Only entering a state restarts its time. A state being left keeps its last value, so a
    // fallen figure fades out from lying down rather than falling again.
    inState[size_t(active)] = 0.0f;
  } else {
    inState[size_t(active)] += dt;
  }
  // Steps keep up with the ground; a figure walking on the spot keeps the gait's own pace.
  const float gait = r.states[size_t(active)].gaitSpeed;
  // A human walk made for 1.1 m/s runs at double pace at 2.2 m/s. The pace is added up in
  // gaitClock, so a change of speed does not make the legs jump.
  const float pace = gait > 0 && groundSpeed > 0.1f ? std::clamp(groundSpeed / gait, 0.4f, 3.0f) : 1.0f;
  gaitClock += dt * pace;

  float total = 0.0f;
  for (size_t i = 0; i < weights.size(); ++i) {
    bool on = int(i) == active;
    // A state may leave more slowly than the next arrives. Going from "die" to "walk", after 0.2 s
    // walk has weight 1 and die still 0.75; divided by the total, they show as 0.57 and 0.43.
    float fade = on ? transition : std::max(transition, r.states[i].fadeOut);
    float rate = fade > 1e-4f ? dt / fade : 1.0f;
    weights[i] = MoveTowards(weights[i], on ? 1.0f : 0.0f, rate);
    total += weights[i];
  }
  if (total <= 0.0f) {
    weights[size_t(active)] = 1.0f;
    total = 1.0f;
  }

  std::fill(offsets.begin(), offsets.end(), PartOffset{});
  for (size_t i = 0; i < weights.size(); ++i) {
    float w = weights[i] / total;
    if (w <= 0.0f) continue;
    std::fill(scratch.begin(), scratch.end(), PartOffset{});
    float stateClock = r.states[i].gaitSpeed > 0 ? gaitClock : clock;
    r.states[i].pose(PoseTime{stateClock, inState[i]}, scratch);
    for (size_t k = 0; k < offsets.size(); ++k) {
      offsets[k].euler += scratch[k].euler * w;
      offsets[k].move += scratch[k].move * w;
    }
  }

  for (size_t k = 0; k < parts.size(); ++k) {
    GameObject* o = parts[k].object.Get();
    if (!o) continue;
    // The rotation offset turns the part within its own rest orientation, while the movement is
    // along the parent's axes.
    o->transform.SetLocalRotation(parts[k].restRotation * Euler(offsets[k].euler));
    o->transform.SetLocalPosition(parts[k].restPosition + offsets[k].move);
  }
}

void Animator::MeasureGroundSpeed(float seconds) {
  Vec3 here = GetTransform().Position();
  if (havePosition && seconds > 0) {
    Vec3 moved = here - lastPosition;
    moved.y = 0;
    // A warp is not a run: anything faster than a sprint is not counted as such.
    float measured = std::min(Length(moved) / seconds, 25.0f);
    // The exponential makes the smoothing independent of frame rate; at 60 frames a second it
    // closes about an eighth of the gap each frame.
    groundSpeed += (measured - groundSpeed) * (1.0f - std::exp(-8.0f * seconds));
  }
  lastPosition = here;
  havePosition = true;
}

}  // namespace engine
