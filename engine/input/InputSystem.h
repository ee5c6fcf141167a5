#pragma once
#include "engine/core/System.h"

namespace engine {

// Opens each frame's input: queued pointer events and key presses become this frame's.
// It runs first in ProcessInput, before the UI and the 3D pointer read the events.
class InputSystem : public System {
 public:
  void ProcessInput(World&) override;
};

}  // namespace engine
