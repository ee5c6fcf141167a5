#pragma once
#include "engine/ui/UiChanges.h"
#include "engine/math/Math.h"

namespace engine {

// Something the interface draws (an image or a text). `color` tints it, alpha included; an
// element with alpha 0 is invisible but, as a raycast target, still takes presses (the
// invisible touch field). `raycastTarget` makes it catch presses for itself or the nearest
// object above it with a behaviour or a control (button, toggle, slider, joystick).
class Graphic : public UiComponent {
 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;

  // Sets the alpha, keeping red, green and blue.
  void SetAlpha(float alpha) { color.a = alpha; }
};

}  // namespace engine
