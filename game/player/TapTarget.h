#pragma once
// The tap protocol every tappable object of the game follows. A press within the object's
// reach stores the game clock in `clickTime` (if the object accepts it: a tool in hand, say);
// a release at most 0.3 s later, still within reach, performs the object's action. A press
// held longer is a look gesture and does nothing. A release acts only on a press this object
// accepted (a refused press, or none, leaves nothing to release: the game clock and `clickTime`
// both start at 0, so the time test alone would let a bare release act in the first 0.3 s).
//
// A tappable behaviour derives from TapTarget and states only its reach, its extra tests and
// its action:
//   float Reach() const override { return 3.0f; }
//   bool AcceptPress() override { ... }      // optional: item test, message on failure
//   void OnTap() override { TakeObject(); }
#include "engine/core/World.h"

namespace game {

class TapTarget : public engine::Behaviour {
 public:
  // Game clock at the last accepted press.
  float clickTime = 0.0f;
  // The player, "FPSController": each kind's Bind declares it with
  // `.FindsObject("FPSController", &Kind::Player)`, so it is found before Start.
  engine::Ref<engine::GameObject> Player;

  // The longest press that still counts as a tap, seconds.
  static constexpr float kTapWindow = 0.3f;

  void OnMouseDown() override;
  void OnMouseUp() override;

  // The reach R of this object's taps, metres.
  float ReachDistance() const { return Reach(); }

 protected:
  // Reach R: the largest straight-line distance from the player at which a press or release
  // counts.
  virtual float Reach() const = 0;
  // The press is within reach: may it count? The default accepts every press.
  virtual bool AcceptPress() { return true; }
  // The release is in time and within reach: may it act? The default accepts.
  virtual bool AcceptRelease() { return true; }
  // The object's action (TakeObject, OpenClose, HideMe, ...).
  virtual void OnTap() = 0;

  // Distance from the player to this object; infinity without a player.
  float DistanceToPlayer() const;
  bool WithinReach() const { return DistanceToPlayer() <= Reach(); }
  // Stores the game clock as the accepted press.
  void MarkPress();
  // Whether the press this release ends was accepted; the press is used up either way.
  bool TakeAcceptedPress();
  // The release comes at most 0.3 s after the accepted press.
  bool ReleaseInTime() const;
  float Clock() const { return GetWorld().time.time(); }

 private:
  bool pressAccepted = false;
};

}  // namespace game
