/*
 * Hands the frame's input step to the shared Input state, ignoring the World.
 */
#include "engine/input/InputSystem.h"

#include "engine/input/Input.h"

namespace engine {

void InputSystem::ProcessInput(World&) { Input::BeginFrame(); }

}  // namespace engine
