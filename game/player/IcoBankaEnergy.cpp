/*
 * Spends one can from the shared count when the button is pressed, starts the drink's timer and
 * rewrites the counter label, which Start also fills in.
 */
#include "game/player/IcoBankaEnergy.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/core/SceneLookup.h"
#include "game/core/VariblesGlobal.h"

#include <string>

namespace game {

void IcoBankaEnergy::Bind(engine::TypeBuilder<IcoBankaEnergy>& t) {
  t.Method("StartEnergy", &IcoBankaEnergy::StartEnergy)
      .FindsObject("TextBankaEnergy", &IcoBankaEnergy::TextBankaEnergy)
      .UsesResource(kDrinkSound, &IcoBankaEnergy::drinkSound);
}

void IcoBankaEnergy::Start() { ShowCans(); }

void IcoBankaEnergy::StartEnergy() {
  if (VariblesGlobal::BankaEnergyTime > 0) return;
  VariblesGlobal::BankaEnergyTime = kDrinkTime;
  VariblesGlobal::BankaEnergy -= 1;
  ShowCans();
  PlaySound(GetWorld(), drinkSound);
  // Comes after ShowCans so the label still gets its final value: with one can left the count
  // drops to 0, "0" is written, then the button's object is destroyed.
  if (VariblesGlobal::BankaEnergy <= 0) GetWorld().Destroy(&GetGameObject());
}

void IcoBankaEnergy::ShowCans() {
  engine::GameObject* counter = TextBankaEnergy.Get();
  if (auto* label = counter ? counter->GetComponent<engine::Text>() : nullptr) {
    label->text = std::to_string(VariblesGlobal::BankaEnergy);
  }
}

}  // namespace game
