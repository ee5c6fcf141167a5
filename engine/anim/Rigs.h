#pragma once
// The procedural poses of the figures. A rig names the parts it moves (child objects of the
// animated figure, found by name anywhere below it) and its states, each shown while one of
// its bool parameters is set. A pose is an offset per part from the part's own placement in
// the figure (its rest): Euler degrees applied after the rest rotation, and metres added to
// the rest position (in the parent's space).
//
// Axes of a part as the figure stands (facing +Z): +X pitch swings a hanging limb backwards
// and nods a head down; +Y turns to the right; +Z rolls a hanging limb towards +X.
//
// human ("Grandma", "Grandpa"); states by priority: die, attack, search, walk, idle
//   Body   pivot on the ground between the feet; carries the whole figure
//   Torso  pivot at the hips; carries the upper body, head and arms
//   Head   pivot at the neck
//   ArmL ArmR  pivots at the shoulders, arms hanging along -Y
//   LegL LegR  pivots at the hip joints, legs hanging along -Y
// dog ("Dog"); states: die, attack, eat, run, walk, search, idle
//   bools: "die", "isAttacking"/"attack", "isEat"/"eat", "isWalking2"/"run",
//          "isWalking"/"walk", "search", "isIdle"/"idle"
//   Body   pivot on the ground under the middle of the trunk
//   Torso  pivot at the middle of the trunk, which runs along +Z
//   Head   pivot at the neck (front top of the trunk), muzzle towards +Z
//   Jaw    pivot at the hinge of the lower jaw, under Head
//   Tail   pivot at the root of the tail (back top of the trunk)
//   LegFL LegFR LegBL LegBR  pivots at shoulders and hips, legs hanging along -Y
// hand ("Hand", the first-person right hand); states: pistol, keypos, sawpos, wood; rest
//   Arm      pivot at the elbow; the forearm and hand point along +Z
//   Fingers  pivot at the knuckles; +X curls them into a fist
//   Thumb    pivot at the base of the thumb; +X curls it in
// With no bool set a figure shows its rest state: idle for people and the dog, the relaxed
// hand for the hand.
#include "engine/math/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class RigKind { None, Human, Dog, Hand };
const char* RigName(RigKind kind);
bool RigFromName(std::string_view name, RigKind& out);

struct PartOffset {
  Vec3 euler{0};  // degrees
  Vec3 move{0};   // metres
};

struct PoseTime {
  float clock = 0;      // animation clock, seconds (scaled by the animator's speed; for gaits
                        // also by how fast the figure moves)
  float inState = 0;    // seconds since this state began
};

using PoseFunction = void (*)(const PoseTime& time, std::vector<PartOffset>& parts);

struct RigState {
  std::string name;                 // "walk", "die", ...
  std::vector<std::string> bools;   // parameters that select it
  PoseFunction pose = nullptr;
  float fadeOut = 0;                // seconds to leave it, when slower than the transition
  // Gaits: the ground speed (m/s) the motion is made for. While the figure moves, its steps
  // come faster or slower in proportion, so the feet keep up with the ground; 0 = not a gait.
  float gaitSpeed = 0;
  // A faster gait shown instead while the figure moves faster than `fasterAbove` m/s.
  std::string faster;
  float fasterAbove = 0;
};

struct Rig {
  RigKind kind = RigKind::None;
  std::vector<std::string> parts;
  std::vector<RigState> states;     // by priority: the first with a set bool shows
  int restState = 0;                // shown when no bool is set
};

// The rig of a kind; None has no parts and no states.
const Rig& GetRig(RigKind kind);

}  // namespace engine
