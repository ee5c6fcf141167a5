#pragma once
// Immediate-mode labels drawn over everything for one frame (the frame-rate read-out): call
// Label every frame the text should show, from Update or LateUpdate.
#include "engine/math/Math.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

#include <string>
#include <vector>

namespace engine {

class World;

struct GuiLabel {
  UiRect rect;          // screen pixels, origin bottom left
  std::string text;
  float fontSize = 30;  // screen pixels
  Color color{1, 1, 1, 1};
  TextAnchor alignment = TextAnchor::UpperLeft;
};

class Gui {
 public:
  // A label in a rectangle given from the top left of the screen, in screen pixels
  // (x right, y down), as on-screen debug text usually is.
  static void Label(const World& world, float x, float y, float width, float height, std::string text,
                    float fontSize = 30, Color color = {1, 1, 1, 1}, TextAnchor alignment = TextAnchor::UpperLeft);
  static const std::vector<GuiLabel>& Labels();
  // The event system starts every frame with no labels.
  static void BeginFrame();

  // Whether debug read-outs (the frame rate) are to draw; a debug key of the desktop switches
  // it. Off by default.
  static bool DebugReadoutsShown();
  static void SetDebugReadoutsShown(bool shown);
};

}  // namespace engine
