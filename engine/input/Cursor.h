#pragma once
// The mouse cursor's lock, as the game asks for it. Locked: the pointer is kept inside the window
// and the system arrow is hidden (the desktop window draws a small ring instead, so taps stay
// aimable; looking stays a drag, as on a touch screen). Free: the pointer leaves the window and
// the arrow shows. Headless runs and touch screens only store the wish.
namespace engine {

class Cursor {
 public:
  static void SetLocked(bool locked);
  static bool Locked();
  // Back to free (a new test, a new world).
  static void Reset();
};

}  // namespace engine
