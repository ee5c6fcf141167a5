#pragma once
#include "engine/core/System.h"
#include "engine/math/Math.h"
#include "engine/ui/UiLayout.h"

#include <vector>

namespace engine {

// Menus by keyboard and gamepad. Each frame, after the pointer's events, it looks at the
// topmost menu on screen (a MenuScope, see MenuScope.h) and, if there is one, lets the keys
// move and press its selection: arrows, the d-pad or a flick of the left stick go to the
// nearest control that way, Tab and Shift+Tab to the next and previous, Enter or Space (the
// pad's A) press the selected control, Esc (B) presses the menu's cancel control and is then
// used up for the frame. The first key press (or the first after the pointer was used) selects
// the menu's first control and shows the selection's frame; a pointer press hides it again.
// When a new menu comes up while the frame shows, its first control is selected at once.
class UiNavigation : public System {
 public:
  void ProcessInput(World& world) override;

  // Where a move in `direction` (screen axes: x right, y up) goes from `from`: the candidate
  // whose centre lies that way with the least distance along it plus twice the distance
  // across it. Null when none lies that way.
  static const UiNavItem* Neighbour(const UiNavItem& from, const Vec2& direction,
                                    const std::vector<const UiNavItem*>& candidates);

  // How far the left stick must tilt to step the selection once; it steps again after it has
  // come back under this.
  static constexpr float kStickStep = 0.6f;

 private:
  Vec2 StickStep();
  Vec2 stickDirection{0};
};

}  // namespace engine
