#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

template <class T>
class TypeBuilder;

// A control that calls `onClick` when a press starts and ends on it while it is interactable.
//
// JSON fields:
//   "onClick"       [{"object": NAME, "method": NAME}, ...] (see UiEvent.h)
//   "interactable"  (default true); false draws it greyed and ignores presses
//
// Code reacts with `onClick.AddListener(this, [this] { ... })`; the listener goes away with
// the component that added it.
class Button : public Selectable {
 public:
  UiEvent onClick;

  static void Bind(TypeBuilder<Button>& t);

  // Clicks it as a completed press would (only while interactable). True when it clicked.
  bool Click();

  void Submit() override { Click(); }
  void OnUiPointerUp(const PointerEventData& e, bool overThis) override;
};

}  // namespace engine
