#pragma once
// How large the 3D picture is drawn: a share of the window's pixels along each side (1 is
// full size, 0.5 a quarter of the pixels). The smaller picture is scaled up to the window and
// the interface is drawn over it at full size, so texts stay sharp. For machines too slow for
// the full picture; "auto" follows the frame time to hold 60 frames per second, drawing
// smaller while frames take too long and larger again while there is time to spare.
#include <string>

namespace engine {

class RenderScale {
 public:
  static constexpr float kSmallest = 0.5f;
  static constexpr float kStep = 0.1f;           // one change of the automatic mode
  static constexpr float kTargetSeconds = 1.0f / 60.0f;
  static constexpr float kJudgedSeconds = 0.5f;  // frames looked at together before a change

  // A fixed scale, held within [kSmallest, 1] (not a number: 1).
  static RenderScale Fixed(float scale);
  static RenderScale Automatic();
  // "auto", or a number within [kSmallest, 1]; false (and `out` untouched) for anything else.
  static bool Parse(const std::string& text, RenderScale& out);
  // "auto" or the fixed number, as Parse reads it.
  std::string ToString() const;

  bool IsAutomatic() const { return automatic; }
  float Scale() const { return scale; }
  // The size drawn for a window of `width` × `height` pixels (at least 1 × 1).
  void DrawnSize(int width, int height, int& drawnWidth, int& drawnHeight) const;

  // One frame's cost in seconds (its work, not a wait for the display). The automatic mode
  // judges the mean over each half second: above the target by a tenth draws a step smaller,
  // below three quarters of it a step larger.
  void FrameTook(float seconds);

 private:
  float scale = 1.0f;
  bool automatic = false;
  float judgedSeconds = 0;
  int judgedFrames = 0;
};

}  // namespace engine
