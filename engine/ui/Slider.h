#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

template <class T>
class TypeBuilder;
class GameObject;

// A bar with a value between minValue and maxValue (0 and 1 by default): the loading bar, a
// volume control. The fill object is stretched from the left to the value; the handle, if
// any, sits at the value. While interactable, pressing and dragging along it sets the value.
//
// JSON fields:
//   "value"           (default 0), kept within [minValue, maxValue]; loading it does not call
//                     onValueChanged
//   "minValue", "maxValue"
//   "wholeNumbers"    round the value to whole numbers (default false)
//   "fillRect"        the fill object (default: the descendant named "Fill"); its anchors are
//                     set from the value, so give it anchorMin [0, 0] and a zero sizeDelta
//   "handleRect"      the handle object (default: the descendant named "Handle", if any)
//   "onValueChanged"  [{"object": NAME, "method": NAME}, ...]
//   "interactable"    (default true)
class Slider : public Selectable {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  Ref<GameObject> fillRect;
  Ref<GameObject> handleRect;
  UiEvent onValueChanged;

  static void Bind(TypeBuilder<Slider>& t);

  float Value() const { return value; }
  // Clamps (and rounds for wholeNumbers); calls onValueChanged when the value changed.
  void SetValue(float v);
  void SetValueWithoutNotify(float v) { value = Limit(v); }
  // The value as a fraction 0..1 of the range.
  float NormalizedValue() const;

  GameObject* Fill() const;
  GameObject* Handle() const;

  void OnUiPointerDown(const PointerEventData& e) override;
  void OnUiPointerDrag(const PointerEventData& e) override;

 private:
  float Limit(float v) const;
  void SetFromPointer(const Vec2& screenPoint);
  float value = 0.0f;
  mutable Ref<GameObject> foundFill, foundHandle;
};

}  // namespace engine
