#pragma once
// An invisible volume in a level that reacts when the player walks into it: a box (or any
// shape) with a trigger collider. Its own mesh only shows the level designer where it is and
// is hidden when the level starts. Anything that is not the player (tag "Player") passes
// through without effect.
#include "engine/core/Behaviour.h"

namespace game {

class PlayerVolume : public engine::Behaviour {
 public:
  static constexpr const char* kPlayerTag = "Player";

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

 protected:
  // The player has just entered.
  virtual void OnPlayerEnters() = 0;
  // The volume's object goes at the end of the frame.
  void DestroySelf();
};

}  // namespace game
