#pragma once
// An invisible volume of a level that reacts when something carrying one tag enters it: a box
// (or any shape) with a trigger collider. Its own mesh only shows the level designer where it
// is and is hidden when the level starts. Anything without the tag passes through without
// effect.
#include "engine/core/Behaviour.h"

namespace game {

class TagVolume : public engine::Behaviour {
 public:
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

 protected:
  // The tag it reacts to ("Player", "Bot").
  virtual const char* Tag() const = 0;
  // A collider carrying the tag has just entered.
  virtual void OnEnters() = 0;
  // The volume's object goes at the end of the frame (once).
  void DestroySelf();
};

}  // namespace game
