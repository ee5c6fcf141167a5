/*
 * Keeps a slider's value inside its range and turns pointer positions into values. A press or a
 * drag goes through SetFromPointer to SetValue, which limits the value and calls the event only on
 * a real change. Loading sets the value without the event, and the layout reads NormalizedValue,
 * Fill and Handle to place the parts.
 */
#include "engine/ui/Slider.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTree.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Slider::Bind(TypeBuilder<Slider>& t) {
  // The casts at the end are needed because interactable and the tints come from Selectable, so a
  // plain &Slider::interactable has the type bool Selectable::*.
  t.Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Property("value", &Slider::Value, &Slider::SetValueWithoutNotify)
      .Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect)
      .Field("onValueChanged", &Slider::onValueChanged)
      .Field("interactable", static_cast<bool Slider::*>(&Slider::interactable))
      .Field("pressedTint", static_cast<Color Slider::*>(&Slider::pressedTint))
      .Field("disabledTint", static_cast<Color Slider::*>(&Slider::disabledTint));
}

float Slider::Limit(float v) const {
  // minValue may be the larger one (a reversed slider), while std::clamp needs lo <= hi.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (!std::isfinite(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::SetValue(float v) {
  float limited = Limit(v);
  if (limited == value) return;
  value = limited;
  onValueChanged.Invoke();
}

float Slider::NormalizedValue() const {
  // Works for a reversed range too: from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25.
  float range = maxValue - minValue;
  if (std::fabs(range) < 1e-9f) return 0.0f;
  return std::clamp((value - minValue) / range, 0.0f, 1.0f);
}

GameObject* Slider::Fill() const {
  if (GameObject* g = fillRect.Get()) return g;
  return CachedDescendantNamed(GetTransform(), "Fill", foundFill);
}

GameObject* Slider::Handle() const {
  if (GameObject* g = handleRect.Get()) return g;
  return CachedDescendantNamed(GetTransform(), "Handle", foundHandle);
}

void Slider::SetFromPointer(const Vec2& p) {
  // Along the fill's parent area when there is one (the fill runs inside it), else the slider.
  const RectTransform* area = GetGameObject().GetComponent<RectTransform>();
  if (GameObject* fill = Fill()) {
    if (Transform* parent = fill->transform.Parent()) {
      if (auto* r = parent->GetGameObject().GetComponent<RectTransform>()) area = r;
    }
  }
  if (!area) return;
  const UiRect& r = area->ScreenRect();
  float width = r.max.x - r.min.x;
  if (width <= 0) return;
  // At x = 150 on an area from 100 to 300, t is 0.25.
  float t = std::clamp((p.x - r.min.x) / width, 0.0f, 1.0f);
  SetValue(minValue + t * (maxValue - minValue));
}

void Slider::OnUiPointerDown(const PointerEventData& e) {
  Selectable::OnUiPointerDown(e);
  if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnUiPointerDrag(const PointerEventData& e) {
  // Only the pointer that pressed drags the value.
  if (heldBy == e.pointerId && IsInteractable()) SetFromPointer(e.position);
}

}  // namespace engine
