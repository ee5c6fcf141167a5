#pragma once
// An energy-drink can: taking it adds a can to the player's stock, brings up the drink button
// if it is not there, tells once what the drink does, and removes the can.
#include "game/player/pickups/PickUp.h"

namespace game {

class BankaEnergy : public PickUp {
 public:
  static constexpr const char* kDrinkButton = "IcoBankaEnergy";
  static constexpr const char* kDrinkButtonResource = "UI/IcoBankaEnergy";
  static constexpr const char* kCanCounter = "TextBankaEnergy";

  BankaEnergy();
  static void Bind(engine::TypeBuilder<BankaEnergy>& t);

  // 1 once this can's message was shown.
  int StateMessage = 0;
  engine::Prefab drinkButton;

 protected:
  void OtherEffects() override;
};

}  // namespace game
