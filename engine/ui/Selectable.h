#pragma once
#include "engine/ui/UiChanges.h"
#include "engine/math/Math.h"
#include "engine/ui/UiPointerHandler.h"

namespace engine {

// What buttons, toggles and sliders share: the `interactable` flag (a control that is not
// interactable is drawn greyed, with its children, and ignores presses, though it still hides
// what is under it) and the pressed look. Pressing one makes it the event system's selected
// object.
class Selectable : public UiComponent, public UiPointerHandler {
 public:
  bool interactable = true;
  // Multiplied into the control's own image while held, and into the whole control while it
  // is not interactable.
  Color pressedTint{0.75f, 0.75f, 0.75f, 1.0f};
  Color disabledTint{0.5f, 0.5f, 0.5f, 0.6f};

  bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }
  // A pointer pressed on it is still down.
  bool IsHeld() const { return heldBy >= 0; }

  // The keyboard's or pad's press on the selected control (Enter, A): a button clicks, a
  // toggle flips. Nothing while not interactable.
  virtual void Submit() {}

  void OnUiPointerDown(const PointerEventData& e) override;
  void OnUiPointerUp(const PointerEventData& e, bool overThis) override;
  void OnDisable() override {
    heldBy = -1;
    UiComponent::OnDisable();
  }

 protected:
  int heldBy = -1;  // pointer id of the press, -1 when none
};

}  // namespace engine
