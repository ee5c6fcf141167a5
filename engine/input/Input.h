#pragma once
// Touches, mouse and keys as the game sees them, fed by the desktop front end (SDL) or by a
// headless script. On the desktop the mouse is the first touch (pointer id 0).
// Positions are screen pixels with the origin at the bottom left.
#include "engine/math/Math.h"

#include <optional>
#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position{0};
  Vec2 deltaPosition{0};  // since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

enum class Key {
  W, A, S, D, Up, Down, Left, Right, Space, Escape, F11, LeftShift, LeftControl, C, E, Q, Enter,
  Count
};

// A press, move or release of one pointer, in the order they happened.
struct PointerEvent {
  enum class Type { Down, Move, Up } type = Type::Down;
  int pointerId = 0;
  Vec2 position{0};
};

class Input {
 public:
  // --- Reading (game code) ---------------------------------------------------------------
  static const std::vector<Touch>& Touches();
  static int TouchCount();
  // The touch at `index` in the current list (a default touch when out of range).
  static Touch GetTouch(int index);
  static Vec2 MousePosition();
  static bool GetMouseButton(int button);      // held; 0 = left
  static bool GetMouseButtonDown(int button);  // pressed this frame
  static bool GetMouseButtonUp(int button);    // released this frame
  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);
  // The pointer events of this frame, for the UI event system and the 3D pointer.
  static const std::vector<PointerEvent>& FrameEvents();

  // A joystick vector that overrides the on-screen joystick while set (scripts, tests).
  static std::optional<Vec2> ScriptedJoystick();
  static void SetScriptedJoystick(std::optional<Vec2> vector);
  // A look input (pixels this frame) from a gamepad's right stick or a script.
  static Vec2 ExtraLook();
  static void AddExtraLook(const Vec2& pixels);
  // The gamepad's left stick, zero when none is connected.
  static Vec2 GamepadStick();
  static void SetGamepadStick(const Vec2& v);

  // --- Feeding (front end, scripts) ------------------------------------------------------
  static void PointerDown(int pointerId, const Vec2& position);
  static void PointerMove(int pointerId, const Vec2& position);
  static void PointerUp(int pointerId, const Vec2& position);
  static void SetKey(Key key, bool down);
  // Called once at the start of every frame: makes the queued events this frame's, updates
  // touch phases and the pressed/released flags.
  static void BeginFrame();
  // Forgets everything (a new test, a new world).
  static void Reset();
};

}  // namespace engine
