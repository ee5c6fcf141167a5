#pragma once
// A scene's light mood, from the scene file's settings:
//
//   "settings": {"lighting": {
//     "ambient": [r, g, b],                          light that reaches every surface
//     "fog": {"color": [r, g, b], "density": 0.05},  exponential-squared fog per metre
//     "background": [r, g, b],                       clear colour for every world camera
//     "exposure": 1.0                                brightness factor before display
//   }}
//
// Without the section a scene gets the game's night look: dim blue-grey ambient, dark fog.
// A scene's background, when given, wins over the cameras' own.
#include "engine/math/Math.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace engine {

struct SceneLighting {
  Color ambient{0.10f, 0.11f, 0.15f, 1};
  Color fogColor{0.02f, 0.025f, 0.04f, 1};
  float fogDensity = 0.035f;
  std::optional<Color> background;
  float exposure = 1.0f;

  // Reads settings["lighting"]; every unknown key or bad value is described in `problems`
  // (the value keeps its default).
  static SceneLighting FromSettings(const nlohmann::json& settings, std::vector<std::string>& problems);
};

}  // namespace engine
