#pragma once
#include "engine/ui/UiChanges.h"
#include "engine/core/Ref.h"

namespace engine {

template <class T>
class TypeBuilder;
class GameObject;

// Marks a menu for the keyboard and the gamepad: while it is the topmost menu on screen (the
// last one drawn), the arrow keys, the d-pad and the left stick move the selection between the
// interactable controls inside it (those of a menu inside it belong to that one), Tab and
// Shift+Tab step through them in order, Enter, Space or the pad's A press the selected one, and
// Esc or B press its `cancel` control. Without a menu on screen those keys are the game's.
//
// JSON fields:
//   "cancel"  the control that Esc presses (a "close" or "back" button); none: Esc is not used
//   "first"   the control selected when the keyboard first reaches the menu (default: the
//             first interactable control inside it)
//   "overPlay"  a prompt over a running level (default false): the arrows, the d-pad, the stick
//             and Space stay the game's (walking, jumping); Tab moves, Enter presses, Esc
//             cancels
class MenuScope : public UiComponent {
 public:
  Ref<GameObject> cancel;
  Ref<GameObject> first;
  bool overPlay = false;

  static void Bind(TypeBuilder<MenuScope>& t);
};

}  // namespace engine
