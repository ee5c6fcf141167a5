/*
 * Holds the share of the window's size the 3D picture is drawn at, either fixed or steered by
 * frame times. FrameTook gathers times and moves the automatic scale by at most one step per
 * judged period; DrawnSize turns the scale into pixels.
 */
#include "engine/render/RenderScale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

RenderScale RenderScale::Fixed(float s) {
  RenderScale r;
  r.scale = std::isfinite(s) ? std::clamp(s, kSmallest, 1.0f) : 1.0f;
  return r;
}

RenderScale RenderScale::Automatic() {
  RenderScale r;
  r.automatic = true;
  return r;
}

bool RenderScale::Parse(const std::string& text, RenderScale& out) {
  if (text == "auto") {
    out = Automatic();
    return true;
  }
  if (text.empty()) return false;
  char* end = nullptr;
  float value = std::strtof(text.c_str(), &end);
  // strtof stops at the first character it cannot use, so "0.7x" leaves `end` short of the text's
  // end and is refused.
  if (end != text.c_str() + text.size() || !std::isfinite(value) || value < kSmallest || value > 1.0f) return false;
  out = Fixed(value);
  return true;
}

std::string RenderScale::ToString() const {
  if (automatic) return "auto";
  char text[16];
  std::snprintf(text, sizeof(text), "%g", double(scale));
  return text;
}

void RenderScale::DrawnSize(int width, int height, int& drawnWidth, int& drawnHeight) const {
  drawnWidth = std::max(1, int(std::lround(float(width) * scale)));
  drawnHeight = std::max(1, int(std::lround(float(height) * scale)));
}

void RenderScale::FrameTook(float seconds) {
  if (!automatic || !(seconds >= 0) || !std::isfinite(seconds)) return;
  judgedSeconds += seconds;
  ++judgedFrames;
  if (judgedSeconds < kJudgedSeconds) return;
  float mean = judgedSeconds / float(judgedFrames);
  judgedSeconds = 0;
  judgedFrames = 0;
  // The target is about 16.7 ms: a mean above 18.3 ms shrinks, one below 12.5 ms grows, and
  // between them the scale rests.
  if (mean > kTargetSeconds * 1.1f) {
    scale = std::max(kSmallest, scale - kStep);
  } else if (mean < kTargetSeconds * 0.75f) {
    scale = std::min(1.0f, scale + kStep);
  }
  // Steps of a tenth from 1 stay on the tenths: no drift from adding floats.
  scale = std::round(scale * 10.0f) / 10.0f;
}

}  // namespace engine
