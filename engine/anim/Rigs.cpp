/*
 * Holds the motions of the human, dog and hand rigs and the tables that describe them. A pose
 * function gets the running clock and the seconds its state has been shown, and writes offsets in
 * degrees and metres into a list with one entry per part. The animator clears that list before
 * each call, so a pose sets just the parts it moves. Looping motions follow the clock, while falls
 * and leans follow the time in the state. The enums index the list, so their order must match the
 * `parts` names in the Make functions, which GetRig runs once.
 */
#include "engine/anim/Rigs.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kTau = 2.0f * kPi;

// The phase is in whole cycles, not radians: 0.25 starts the wave at its peak, and a positive
// phase runs ahead.
float Wave(float clock, float hertz, float phase = 0) { return std::sin(kTau * (hertz * clock + phase)); }
// 0 → 1 over `seconds`, easing in and out.
float Ease(float t, float seconds) {
  float x = Clamp01(seconds > 0 ? t / seconds : 1.0f);
  // The slope is zero at both ends: a quarter of the time gives 0.16, half gives 0.5. Past the end
  // it stays at 1, and a duration of zero counts as finished.
  return x * x * (3.0f - 2.0f * x);
}
// 0 → 1 over `seconds`, speeding up like something falling.
float Fall(float t, float seconds) {
  float x = Clamp01(seconds > 0 ? t / seconds : 1.0f);
  // Half the time covers only a quarter of the way.
  return x * x;
}
float Positive(float v) { return std::max(v, 0.0f); }

// --- People ----------------------------------------------------------------------------------

enum Human { HBody, HTorso, HHead, HArmL, HArmR, HLegL, HLegR };

// One breath takes 4 s and one turn of the head 12.5 s, so the combined motion repeats only every
// 100 s.
void HumanIdle(const PoseTime& t, std::vector<PartOffset>& p) {
  float breath = Wave(t.clock, 0.25f);
  p[HTorso].euler.x = 1.5f * breath;
  p[HTorso].move.y = 0.004f * breath;
  p[HHead].euler.y = 6.0f * Wave(t.clock, 0.08f);
  p[HHead].euler.x = -1.0f * breath;
  p[HArmL].euler.z = -3.0f - 1.5f * breath;
  p[HArmR].euler.z = 3.0f + 1.5f * breath;
}

void HumanWalk(const PoseTime& t, std::vector<PartOffset>& p) {
  constexpr float stride = 0.9f;  // steps of each foot per second: old people shuffle
  float s = Wave(t.clock, stride);
  // Runs at twice the stride rate, giving one rise per step, and stays within 0..1, so the body
  // never sinks below its rest height.
  float bob = 0.5f * (1.0f - std::cos(2.0f * kTau * stride * t.clock));
  p[HLegL].euler.x = -24.0f * s;
  p[HLegR].euler.x = 24.0f * s;
  // Each arm swings against the leg on its own side, and the torso's roll and twist use the same
  // wave to stay in step.
  p[HArmL].euler.x = 18.0f * s;
  p[HArmR].euler.x = -18.0f * s;
  p[HArmL].euler.z = -4.0f;
  p[HArmR].euler.z = 4.0f;
  p[HBody].move.y = 0.02f * bob;
  p[HTorso].euler.x = 5.0f;
  p[HTorso].euler.z = 2.5f * s;
  p[HTorso].euler.y = -4.0f * s;
  p[HHead].euler.y = 3.0f * s;
}

void HumanSearch(const PoseTime& t, std::vector<PartOffset>& p) {
  float look = Wave(t.clock, 0.35f);
  float lean = Ease(t.inState, 0.4f);
  p[HHead].euler.y = 55.0f * look;
  p[HHead].euler.x = 8.0f;
  // The shoulders trail the head by 0.08 of a cycle, about 0.23 s, so the head leads each turn.
  p[HTorso].euler.y = 18.0f * Wave(t.clock, 0.35f, -0.08f);
  p[HTorso].euler.x = 14.0f * lean;
  // One hand shading the eyes, the other held out feeling the way.
  p[HArmR].euler.x = -115.0f * lean;
  p[HArmR].euler.z = -35.0f * lean;
  p[HArmL].euler.x = -35.0f * lean;
  p[HArmL].euler.z = -10.0f * lean;
  p[HLegL].euler.x = -6.0f;
  p[HLegR].euler.x = 6.0f;
}

// Arms raised high, then a quick blow down, over and over.
void HumanAttack(const PoseTime& t, std::vector<PartOffset>& p) {
  constexpr float blowsPerSecond = 1.4f;
  float phase = Repeat(t.clock * blowsPerSecond, 1.0f);
  // A blow takes 0.71 s: the arms rise for 0.5 s and come down in 0.21 s. Both halves give 1 at
  // phase 0.7 and 0 at the wrap, so the motion has no jump.
  float raise = phase < 0.7f ? Ease(phase, 0.7f) : 1.0f - Ease(phase - 0.7f, 0.3f);
  float arm = -45.0f - 120.0f * raise;  // -165 high above the head, -45 struck forward
  p[HArmL].euler.x = arm;
  p[HArmR].euler.x = arm;
  p[HArmL].euler.z = 12.0f;
  p[HArmR].euler.z = -12.0f;
  p[HTorso].euler.x = 22.0f - 14.0f * raise;
  p[HHead].euler.x = -8.0f + 6.0f * (1.0f - raise);
  p[HLegL].euler.x = -18.0f;
  p[HLegR].euler.x = 12.0f;
  p[HBody].move.y = -0.03f;
}

// Falls over backwards and stays lying on the back.
void HumanDie(const PoseTime& t, std::vector<PartOffset>& p) {
  // The body is down after 0.8 s while the limbs settle until 1.1 s. Both values then stay at 1,
  // which holds the lying pose however long the state lasts.
  float fall = Fall(t.inState, 0.8f);
  float limp = Ease(t.inState, 1.1f);
  p[HBody].euler.x = -88.0f * fall;
  p[HBody].move.y = 0.13f * fall;  // the back rests on the floor, not in it
  p[HTorso].euler.x = -6.0f * limp;
  p[HHead].euler.z = 25.0f * limp;
  p[HHead].euler.x = -10.0f * limp;
  p[HArmL].euler.z = -70.0f * limp;
  p[HArmR].euler.z = 70.0f * limp;
  p[HArmL].euler.x = -20.0f * limp;
  p[HLegL].euler.z = -9.0f * limp;
  p[HLegR].euler.z = 9.0f * limp;
  p[HLegR].euler.x = -12.0f * limp;
}

// --- The dog ---------------------------------------------------------------------------------

enum Dog { DBody, DTorso, DHead, DJaw, DTail, DLegFL, DLegFR, DLegBL, DLegBR };

void DogIdle(const PoseTime& t, std::vector<PartOffset>& p) {
  // Breathing, head, panting and tail each have their own frequency, so they do not move as one.
  float breath = Wave(t.clock, 0.45f);
  p[DTorso].move.y = 0.006f * breath;
  p[DHead].euler.y = 12.0f * Wave(t.clock, 0.12f);
  p[DHead].euler.x = -3.0f * breath;
  p[DJaw].euler.x = 10.0f + 5.0f * Wave(t.clock, 2.5f);  // panting
  p[DTail].euler.y = 12.0f * Wave(t.clock, 1.1f);
}

// `hertz` is full leg cycles per second and `swing` the largest leg angle in degrees. The body
// rises on both halves of the cycle, and the head and tail move at twice the leg rate.
void DogGait(const PoseTime& t, std::vector<PartOffset>& p, float hertz, float swing) {
  float s = Wave(t.clock, hertz);
  // A trot: diagonal legs move together.
  p[DLegFL].euler.x = -swing * s;
  p[DLegBR].euler.x = -swing * s;
  p[DLegFR].euler.x = swing * s;
  p[DLegBL].euler.x = swing * s;
  p[DBody].move.y = 0.025f * std::fabs(s);
  p[DTorso].euler.z = 2.0f * s;
  p[DHead].euler.x = 4.0f * Wave(t.clock, 2.0f * hertz);
  p[DTail].euler.y = 22.0f * Wave(t.clock, 2.0f * hertz);
  p[DTail].euler.x = -10.0f;
  p[DJaw].euler.x = 8.0f;
}

void DogWalk(const PoseTime& t, std::vector<PartOffset>& p) { DogGait(t, p, 1.6f, 24.0f); }

// A gallop: front legs together, hind legs together, the back rocking.
void DogRun(const PoseTime& t, std::vector<PartOffset>& p) {
  constexpr float hertz = 2.6f;
  float front = Wave(t.clock, hertz);
  // The hind pair runs 0.3 of a cycle ahead of the front pair, about 0.12 s. The small 0.06 shift
  // and the unequal angles within each pair keep its two legs from moving as one.
  float hind = Wave(t.clock, hertz, 0.3f);
  p[DLegFL].euler.x = -38.0f * front;
  p[DLegFR].euler.x = -34.0f * Wave(t.clock, hertz, 0.06f);
  p[DLegBL].euler.x = -36.0f * hind;
  p[DLegBR].euler.x = -32.0f * Wave(t.clock, hertz, 0.36f);
  p[DTorso].euler.x = 7.0f * Wave(t.clock, hertz, 0.15f);
  // Only the positive half of the wave lifts the body; for the other half it stays at rest height.
  p[DBody].move.y = 0.05f * Positive(Wave(t.clock, hertz, 0.4f));
  p[DHead].euler.x = -6.0f * front;
  p[DTail].euler.x = -25.0f;
  p[DTail].euler.y = 10.0f * Wave(t.clock, hertz);
  p[DJaw].euler.x = 16.0f;
}

// Nose to the ground, turning from side to side, sniffing.
void DogSearch(const PoseTime& t, std::vector<PartOffset>& p) {
  float down = Ease(t.inState, 0.4f);
  // The quick 4 degree sniffing rides on the slow lowering, so it is there before the head is
  // fully down.
  p[DHead].euler.x = 30.0f * down + 4.0f * Wave(t.clock, 5.0f);
  p[DHead].euler.y = 35.0f * Wave(t.clock, 0.45f);
  p[DTorso].euler.x = 5.0f * down;
  p[DTail].euler.x = -30.0f;
  p[DTail].euler.y = 15.0f * Wave(t.clock, 1.5f);
  p[DLegFL].euler.x = -5.0f;
  p[DLegFR].euler.x = 5.0f;
}

// Lunges forward with the jaws snapping, and back again.
void DogAttack(const PoseTime& t, std::vector<PartOffset>& p) {
  constexpr float lungesPerSecond = 1.5f;
  // Cutting off the negative half leaves a lunge of 0.33 s followed by an equal pause. The jaws
  // work at double the rate, so they snap twice in each 0.67 s cycle.
  float lunge = Positive(Wave(t.clock, lungesPerSecond));
  float snap = Positive(Wave(t.clock, 2.0f * lungesPerSecond, 0.1f));
  p[DBody].move.z = 0.22f * lunge;
  p[DBody].move.y = 0.04f * lunge;
  p[DTorso].euler.x = -10.0f * lunge;
  p[DHead].euler.x = -18.0f * lunge + 8.0f;
  p[DJaw].euler.x = 40.0f * snap;
  p[DLegFL].euler.x = -35.0f * lunge;
  p[DLegFR].euler.x = -30.0f * lunge;
  p[DLegBL].euler.x = 28.0f * lunge;
  p[DLegBR].euler.x = 24.0f * lunge;
  p[DTail].euler.x = -35.0f;
}

// Falls onto its side and lies still.
void DogDie(const PoseTime& t, std::vector<PartOffset>& p) {
  // As with the human fall, the clamped curves hold the end pose; the roll ends at 0.6 s and the
  // limbs at 0.9 s.
  float fall = Fall(t.inState, 0.6f);
  float limp = Ease(t.inState, 0.9f);
  p[DBody].euler.z = 88.0f * fall;
  p[DBody].move.y = 0.17f * fall;
  p[DHead].euler.x = -10.0f * limp;
  p[DHead].euler.z = 10.0f * limp;
  p[DJaw].euler.x = 12.0f * limp;
  p[DTail].euler.x = 20.0f * limp;
  p[DLegFL].euler.x = -25.0f * limp;
  p[DLegFR].euler.x = -15.0f * limp;
  p[DLegBL].euler.x = 25.0f * limp;
  p[DLegBR].euler.x = 15.0f * limp;
}

// Head down at the food, bobbing and chewing, forelegs braced.
void DogEat(const PoseTime& t, std::vector<PartOffset>& p) {
  float down = Ease(t.inState, 0.4f);
  float chew = Wave(t.clock, 2.2f);
  // Once lowered, the head bobs between 45 and 59 degrees. The jaw opens only while the chewing
  // wave is positive and is shut for the other half.
  p[DHead].euler.x = 52.0f * down + 7.0f * chew;
  p[DJaw].euler.x = 18.0f * Positive(chew);
  p[DTorso].euler.x = 8.0f * down;
  p[DBody].move.y = -0.03f * down;
  p[DLegFL].euler.x = -12.0f * down;
  p[DLegFR].euler.x = -12.0f * down;
  p[DLegFL].euler.z = -6.0f * down;
  p[DLegFR].euler.z = 6.0f * down;
  p[DTail].euler.y = 18.0f * Wave(t.clock, 1.4f);
}

// --- The first-person hand -------------------------------------------------------------------

enum Hand { AArm, AFingers, AThumb };

// Adds to what is already there, so the hand poses call it last; called first, it would be
// overwritten by their assignments. The tilt is a quarter of a cycle ahead of the lift, so the two
// do not peak together.
void HandSway(const PoseTime& t, std::vector<PartOffset>& p) {
  p[AArm].move.y += 0.004f * Wave(t.clock, 0.3f);
  p[AArm].euler.x += 0.8f * Wave(t.clock, 0.3f, 0.25f);
}

void HandRest(const PoseTime& t, std::vector<PartOffset>& p) {
  p[AArm].move = Vec3(0.02f, -0.06f, -0.03f);
  p[AArm].euler = Vec3(12.0f, 0, 0);
  p[AFingers].euler.x = 20.0f;
  p[AThumb].euler.x = 10.0f;
  HandSway(t, p);
}

// A pistol grip held out in front, towards the middle of the view.
void HandPistol(const PoseTime& t, std::vector<PartOffset>& p) {
  p[AArm].move = Vec3(-0.06f, 0.04f, 0.04f);
  p[AArm].euler = Vec3(-3.0f, -6.0f, -8.0f);
  p[AFingers].euler.x = 88.0f;
  p[AThumb].euler.x = 45.0f;
  HandSway(t, p);
}

// Something small held up between thumb and fingers, the wrist turned to show it.
void HandKey(const PoseTime& t, std::vector<PartOffset>& p) {
  p[AArm].move = Vec3(-0.04f, 0.06f, 0.02f);
  p[AArm].euler = Vec3(-10.0f, -4.0f, -40.0f);
  p[AFingers].euler.x = 55.0f;
  p[AThumb].euler.x = 25.0f;
  HandSway(t, p);
}

// A tool's handle gripped in a fist, low on the right, head of the tool forward.
void HandSaw(const PoseTime& t, std::vector<PartOffset>& p) {
  p[AArm].move = Vec3(0.0f, 0.01f, 0.02f);
  p[AArm].euler = Vec3(-2.0f, 2.0f, 20.0f);
  p[AFingers].euler.x = 100.0f;
  p[AThumb].euler.x = 60.0f;
  HandSway(t, p);
}

// Palm up under something flat or bulky (a board, a map, the meat, a wheel).
void HandWood(const PoseTime& t, std::vector<PartOffset>& p) {
  p[AArm].move = Vec3(-0.05f, 0.0f, 0.03f);
  p[AArm].euler = Vec3(-4.0f, -10.0f, 150.0f);
  p[AFingers].euler.x = 15.0f;
  p[AThumb].euler.x = -10.0f;
  HandSway(t, p);
}

Rig MakeHuman() {
  Rig r;
  r.kind = RigKind::Human;
  // Same order as the Human enum; swapping two names here would send one part's motion to the
  // other.
  r.parts = {"Body", "Torso", "Head", "ArmL", "ArmR", "LegL", "LegR"};
  // Listed by priority, so "die" overrides everything below it. Its 0.8 is the fade-out time,
  // which makes getting up slower than other changes; the 1.1 on "walk" is the ground speed in m/s
  // that its steps are made for.
  r.states = {{"die", {"die"}, HumanDie, 0.8f},
              {"attack", {"attack"}, HumanAttack, 0},
              {"search", {"search"}, HumanSearch, 0},
              {"walk", {"walk"}, HumanWalk, 0, 1.1f},
              {"idle", {"idle"}, HumanIdle, 0}};
  // An index into the list above, to be changed with it when states are added or moved.
  r.restState = 4;
  return r;
}

Rig MakeDog() {
  Rig r;
  r.kind = RigKind::Dog;
  r.parts = {"Body", "Torso", "Head", "Jaw", "Tail", "LegFL", "LegFR", "LegBL", "LegBR"};
  // Where a state lists two bools, either one selects it. "walk" names "run" as its quicker form
  // above 4.5 m/s, where the trot would be at 2.5 times its pace and the gallop, made for 6.5 m/s,
  // at about 0.7.
  r.states = {{"die", {"die"}, DogDie, 0.8f},
              {"attack", {"isAttacking", "attack"}, DogAttack, 0},
              {"eat", {"isEat", "eat"}, DogEat, 0},
              {"run", {"isWalking2", "run"}, DogRun, 0, 6.5f},
              {"walk", {"isWalking", "walk"}, DogWalk, 0, 1.8f, "run", 4.5f},
              {"search", {"search"}, DogSearch, 0},
              {"idle", {"isIdle", "idle"}, DogIdle, 0}};
  r.restState = 6;
  return r;
}

Rig MakeHand() {
  Rig r;
  r.kind = RigKind::Hand;
  r.parts = {"Arm", "Fingers", "Thumb"};
  // "rest" has no bools, so it shows only when none of the others is set.
  r.states = {{"pistol", {"pistol"}, HandPistol, 0},
              {"keypos", {"keypos"}, HandKey, 0},
              {"sawpos", {"sawpos"}, HandSaw, 0},
              {"wood", {"wood"}, HandWood, 0},
              {"rest", {}, HandRest, 0}};
  r.restState = 4;
  return r;
}

}  // namespace

const char* RigName(RigKind kind) {
  switch (kind) {
    case RigKind::None: return "none";
    case RigKind::Human: return "human";
    case RigKind::Dog: return "dog";
    case RigKind::Hand: return "hand";
  }
  // Reached only by a value outside the enum, which is then treated as "none".
  return "none";
}

bool RigFromName(std::string_view name, RigKind& out) {
  // Compares against RigName, so the spellings live in one place, but a new kind must be added to
  // this list too. An unknown name leaves `out` untouched.
  for (RigKind k : {RigKind::None, RigKind::Human, RigKind::Dog, RigKind::Hand}) {
    if (name == RigName(k)) {
      out = k;
      return true;
    }
  }
  return false;
}

const Rig& GetRig(RigKind kind) {
  // The rigs are built on the first call and live until the program ends, so the returned
  // references stay valid. The empty rig has no states or parts, which callers check for instead
  // of a null.
  static const Rig none;
  static const Rig human = MakeHuman();
  static const Rig dog = MakeDog();
  static const Rig hand = MakeHand();
  switch (kind) {
    case RigKind::Human: return human;
    case RigKind::Dog: return dog;
    case RigKind::Hand: return hand;
    case RigKind::None: break;
  }
  return none;
}

}  // namespace engine
