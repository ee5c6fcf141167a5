#pragma once
#include "engine/core/Events.h"

namespace engine {

// Implemented by the interface controls (button, toggle, slider, joystick): the event system
// tells them about presses that land on them, moves of those presses and their release.
class UiPointerHandler {
 public:
  virtual ~UiPointerHandler() = default;
  virtual void OnUiPointerDown(const PointerEventData&) {}
  // The pressed pointer moved (anywhere on screen).
  virtual void OnUiPointerDrag(const PointerEventData&) {}
  // The press ended; `overThis` when the release is over this same control.
  virtual void OnUiPointerUp(const PointerEventData&, bool /*overThis*/) {}
};

}  // namespace engine
