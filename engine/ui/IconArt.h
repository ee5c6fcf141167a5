#pragma once
// The interface's icons, drawn from shapes (circles, capsules, boxes, polygons) rather than
// image files, so every size renders sharp. An icon is a white shape: its coverage is the
// alpha, and the Image's colour tints it.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// "icon:drop", "icon:crouch", ... and "joystick:base", "joystick:knob".
const std::vector<std::string>& IconNames();
bool IsIconName(const std::string& name);

// The icon as size×size coverage values (0 outside, 255 inside, smooth edges), row 0 at the
// top. False (and `coverage` empty) for an unknown name or a size outside 1..2048.
bool RasterizeIcon(const std::string& name, int size, std::vector<uint8_t>& coverage);

// Frames are drawn the same way but fill their whole rectangle, stretched, instead of keeping
// a square: "frame:vignette", clear in the middle and thickening smoothly towards the edges
// and corners, with no edge of its own anywhere (overlays such as the blood after a catch).
const std::vector<std::string>& FrameNames();
bool IsFrameName(const std::string& name);
bool RasterizeFrame(const std::string& name, int size, std::vector<uint8_t>& coverage);

}  // namespace engine
