#pragma once
// Touches, mouse and keys as the game sees them, fed by the desktop front end (SDL) or by a
// headless script. On the desktop the mouse is the first touch (pointer id 0).
// Positions are screen pixels with the origin at the bottom left.
#include "engine/math/Math.h"

#include <functional>
#include <optional>
#include <string_view>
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
  W, A, S, D, Up, Down, Left, Right, Space, Escape, F11, LeftShift, LeftControl, C, E, Q, Enter, Tab,
  Count
};

// "W", "Up", "Space", "Escape", "F11", "LeftShift", ... as the enum spells them.
const char* KeyName(Key key);
// The key of that name; none for an unknown name.
std::optional<Key> KeyFromName(std::string_view name);

// A press, move or release of one pointer, in the order they happened.
struct PointerEvent {
  enum class Type { Down, Move, Up } type = Type::Down;
  int pointerId = 0;
  Vec2 position{0};
};

// One thing fed to the input, as the game will see it (Input::SetFeedListener).
struct InputFeed {
  enum class Kind { Pointer, Key, GamepadStick, ExtraLook } kind = Kind::Pointer;
  PointerEvent pointer;  // Pointer
  Key key = Key::W;      // Key: a press or release that changed the key
  bool down = false;
  Vec2 vector{0};        // GamepadStick: the stick now; ExtraLook: the pixels added
};

class Input {
 public:
  // --- Reading (game code) ---------------------------------------------------------------
  static const std::vector<Touch>& Touches();
  static int TouchCount();
  // The touch at `index` in the current list (a default touch when out of range).
  static Touch GetTouch(int index);
  static Vec2 MousePosition();
  // Buttons and keys are read from their events, so a press and release that both fall between
  // two frames (a quick tap, a tool's 12 ms key press) still count: that frame the button or
  // key reads held, pressed and released.
  static bool GetMouseButton(int button);      // held, or pressed since the last frame; 0 = left
  static bool GetMouseButtonDown(int button);  // pressed since the last frame
  static bool GetMouseButtonUp(int button);    // released since the last frame
  static bool GetKey(Key key);                 // held, or pressed since the last frame
  static bool GetKeyDown(Key key);             // pressed since the last frame
  static bool GetKeyUp(Key key);               // released since the last frame
  // Takes this frame's press of `key` for the caller: later readers of this frame no longer see
  // GetKeyDown (the menus use Esc to go back, so the level's pause does not also see it).
  static void UseKeyDown(Key key);
  // The pointer events of this frame, for the UI event system and the 3D pointer.
  static const std::vector<PointerEvent>& FrameEvents();
  // A press of this frame that a modal interface (an advertisement over the game) keeps for
  // itself: the event system marks it, the 3D pointer then leaves it alone.
  static void KeepFromWorld(int pointerId);
  static bool KeptFromWorld(int pointerId);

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
  // A key went down or up (repeats of a held key change nothing).
  static void SetKey(Key key, bool down);
  // Told everything fed above that changes what the game sees (a key pressed again while held
  // is not): the recorder writes it down. One listener; an empty one removes it.
  static void SetFeedListener(std::function<void(const InputFeed&)> listener);
  // Called once at the start of every frame: makes the queued events this frame's, updates
  // touch phases and the pressed/released flags.
  static void BeginFrame();
  // Forgets everything (a new test, a new world).
  static void Reset();
};

}  // namespace engine
