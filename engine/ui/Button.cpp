/*
 * Turns a press that ends where it began into an onClick call; releases and Submit both pass
 * through Click, which checks interactability.
 */
#include "engine/ui/Button.h"

#include "engine/content/TypeRegistry.h"

namespace engine {

void Button::Bind(TypeBuilder<Button>& t) {
  t.Field("onClick", &Button::onClick)
      .Field("interactable", static_cast<bool Button::*>(&Button::interactable))
      .Field("pressedTint", static_cast<Color Button::*>(&Button::pressedTint))
      .Field("disabledTint", static_cast<Color Button::*>(&Button::disabledTint));
}

bool Button::Click() {
  if (!IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

void Button::OnUiPointerUp(const PointerEventData& e, bool overThis) {
  // Read first, so the test doesn't depend on what the base handler does to heldBy.
  bool wasHeld = heldBy == e.pointerId;
  Selectable::OnUiPointerUp(e, overThis);
  if (wasHeld && overThis) Click();
}

}  // namespace engine
