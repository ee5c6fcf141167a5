#pragma once
// The big piece of meat: only the knife cuts it. Each cut puts the small meat "gm_meat" just
// below it with the put-down sound; the big piece stays and the knife stays in the hand.
#include "game/player/pickups/PickUp.h"

namespace game {

class meatbig : public PickUp {
 public:
  static constexpr const char* kSmallMeat = "gm_meat";
  static constexpr const char* kTool = "Knife";
  // How far below the big piece the cut-off meat lands, metres.
  static constexpr float kDrop = 1.0f;

  meatbig();
  static void Bind(engine::TypeBuilder<meatbig>& t);

  engine::FindOnUse<> smallMeat;  // found when the meat is cut
  engine::Prefab putDownSound;

 protected:
  bool AcceptPress() override;
  void OtherEffects() override;
};

}  // namespace game
