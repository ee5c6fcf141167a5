#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

template <class T>
class TypeBuilder;
class GameObject;

// An on/off control. A click flips `isOn`, then `onValueChanged` runs (its methods read the
// new state from the toggle). The check mark object is drawn only while on.
//
// JSON fields:
//   "isOn"            (default false); loading it does not call onValueChanged
//   "onValueChanged"  [{"object": NAME, "method": NAME}, ...]
//   "graphic"         the check mark object (default: the descendant named "Checkmark")
//   "interactable"    (default true)
class Toggle : public Selectable {
 public:
  UiEvent onValueChanged;
  Ref<GameObject> graphic;

  static void Bind(TypeBuilder<Toggle>& t);

  bool IsOn() const { return isOn; }
  // Changes the state and, if it changed, calls onValueChanged.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on) { isOn = on; }
  // The check mark: `graphic`, else the descendant named "Checkmark", else null.
  GameObject* CheckMark() const;

  void Submit() override {
    if (IsInteractable()) SetIsOn(!isOn);
  }
  void OnUiPointerUp(const PointerEventData& e, bool overThis) override;

 private:
  bool isOn = false;
  mutable Ref<GameObject> foundMark;
};

}  // namespace engine
