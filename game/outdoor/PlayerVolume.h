#pragma once
// A volume in a level that reacts when the player (tag "Player") walks into it.
#include "game/outdoor/TagVolume.h"

namespace game {

class PlayerVolume : public TagVolume {
 public:
  static constexpr const char* kPlayerTag = "Player";

 protected:
  // The player has just entered.
  virtual void OnPlayerEnters() = 0;

 private:
  const char* Tag() const final { return kPlayerTag; }
  void OnEnters() final { OnPlayerEnters(); }
};

}  // namespace game
