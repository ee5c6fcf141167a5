#pragma once
// Turns SDL's events into the game's input (engine/input/Input.h). The desktop window loop
// passes every event to HandleSdlEvent and calls PollGamepadLook once a frame.
//
//   mouse (left button, motion)  → pointer 0; touches made from the mouse are ignored
//   touch fingers                → pointers 1, 2, ... (the lowest free id while the finger is down)
//   keys                         → Input::SetKey: W A S D (by position), arrows, Space, Escape,
//                                  F11, either Shift, either Ctrl, C, E, Q, Enter (and keypad
//                                  Enter), Tab; all keys and pointers are let go when the window
//                                  loses focus
//   game controller              → left stick: Input::SetGamepadStick (x right, y forward);
//                                  right stick: look, through PollGamepadLook; buttons:
//                                  Start = Escape, A = Space, B = Escape, X = E, Y = Q, the d-pad
//                                  = the arrow keys
// Positions become screen pixels with the origin at the bottom left, as the game expects.
#include <SDL.h>

namespace engine {

// The window the events belong to: its size in SDL's window coordinates and in drawable
// pixels (they differ on high-density screens; 0 means the same as the window).
struct InputViewport {
  int windowWidth = 0;
  int windowHeight = 0;
  int pixelWidth = 0;
  int pixelHeight = 0;
};

// Handles one event for the window `view` describes. True when it was input the game uses.
bool HandleSdlEvent(const SDL_Event& event, const InputViewport& view);
// The same, finding the window from the event's window id (falls back to the window that has
// the keyboard focus).
bool HandleSdlEvent(const SDL_Event& event);

// Starts SDL's game-controller support; controllers already plugged in announce themselves as
// new devices with the next events. False when SDL cannot offer it.
bool InitSdlGamepads();

// Gamepad look speed at full tilt, screen pixels per second.
inline constexpr float kGamepadLookPixelsPerSecond = 600.0f;
// Dead zone of both sticks, as a part of full tilt.
inline constexpr float kGamepadDeadZone = 0.2f;

// Once a frame: turns the right stick into this frame's look movement (Input::AddExtraLook).
void PollGamepadLook(float deltaSeconds);

// Forgets held keys, fingers and controllers (tests; a new window).
void ResetSdlInput();

}  // namespace engine
