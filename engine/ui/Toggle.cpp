/*
 * Flips a toggle on a completed click and reports it. A pointer release, like Submit, ends in
 * SetIsOn, which calls the event only when the state changes; loading sets the state silently.
 */
#include "engine/ui/Toggle.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiTree.h"

namespace engine {

void Toggle::Bind(TypeBuilder<Toggle>& t) {
  t.Property("isOn", &Toggle::IsOn, &Toggle::SetIsOnWithoutNotify)
      .Field("onValueChanged", &Toggle::onValueChanged)
      .Field("graphic", &Toggle::graphic)
      .Field("interactable", static_cast<bool Toggle::*>(&Toggle::interactable))
      .Field("pressedTint", static_cast<Color Toggle::*>(&Toggle::pressedTint))
      .Field("disabledTint", static_cast<Color Toggle::*>(&Toggle::disabledTint));
}

void Toggle::SetIsOn(bool on) {
  if (on == isOn) return;
  isOn = on;
  onValueChanged.Invoke();
}

GameObject* Toggle::CheckMark() const {
  if (GameObject* g = graphic.Get()) return g;
  return CachedDescendantNamed(GetTransform(), "Checkmark", foundMark);
}

void Toggle::OnUiPointerUp(const PointerEventData& e, bool overThis) {
  // Read before the base call, which resets heldBy to -1; afterwards the press could no longer be
  // matched.
  bool wasHeld = heldBy == e.pointerId;
  Selectable::OnUiPointerUp(e, overThis);
  if (wasHeld && overThis && IsInteractable()) SetIsOn(!isOn);
}

}  // namespace engine
