/*
 * Hides the loose board at start and shows it when this one is taken, just before this one is
 * destroyed.
 */
#include "game/player/pickups/Wood.h"

#include "engine/content/TypeRegistry.h"
#include "game/core/VariblesGlobalText.h"

namespace game {

// Reach is 8.0 instead of the default 3.0, and without a heldName SelectObject stays unchanged.
Wood::Wood() : PickUp({.counterKey = "Wood", .reach = 8.0f, .own = OwnObject::Destroy}) {}

void Wood::Bind(engine::TypeBuilder<Wood>& t) {
  BindPickUp(t);
  t.FindsObject(kLooseBoard, &Wood::gm_wood);
}

void Wood::Start() {
  if (gm_wood) gm_wood->SetActive(false);
}

bool Wood::AcceptPress() { return RequireHeld(kTool, VariblesGlobalText::Text8); }

void Wood::OtherEffects() {
  if (gm_wood) gm_wood->SetActive(true);
}

}  // namespace game
