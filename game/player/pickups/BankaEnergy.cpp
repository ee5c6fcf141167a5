/*
 * Adds one can to the global stock on a take and brings the interface in line with it, after which
 * the base class destroys the object.
 */
#include "game/player/pickups/BankaEnergy.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/core/SceneLookup.h"
#include "game/core/VariblesGlobal.h"
#include "game/core/VariblesGlobalText.h"

#include <string>

namespace game {

// With no heldName, the take leaves SelectObject as it was.
BankaEnergy::BankaEnergy() : PickUp({.counterKey = "BankaEnergy", .own = OwnObject::Destroy}) {}

void BankaEnergy::Bind(engine::TypeBuilder<BankaEnergy>& t) {
  BindPickUp(t);
  t.Field("StateMessage", &BankaEnergy::StateMessage)
      .UsesResource(kDrinkButtonResource, &BankaEnergy::drinkButton);
}

void BankaEnergy::OtherEffects() {
  engine::World& w = GetWorld();
  VariblesGlobal::BankaEnergy += 1;
  // The counter label belongs to the drink button, which may not be there yet.
  if (engine::GameObject* counter = w.Find(kCanCounter)) {
    if (auto* label = counter->GetComponent<engine::Text>()) {
      label->text = std::to_string(VariblesGlobal::BankaEnergy);
    }
  }
  // While another box is showing, this message is skipped and StateMessage stays 0.
  if (!InfoBoxShowing(w) && StateMessage == 0) {
    StateMessage = 1;
    ShowMessage(w, messages, VariblesGlobalText::Text57);
  }
  // The lookup by name keeps a second can from adding a second button.
  if (!w.Find(kDrinkButton)) CreatePanel(w, drinkButton, kDrinkButton, messages.canvas.Get());
}

}  // namespace game
