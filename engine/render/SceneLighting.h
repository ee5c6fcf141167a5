#pragma once
// A scene's light mood, from the scene file's settings:
//
//   "settings": {"lighting": {
//     "ambient": [r, g, b],                          light that reaches every surface
//     "fog": {"color": [r, g, b], "density": 0.05},  exponential-squared fog per metre
//     "background": [r, g, b],                       clear colour for every world camera
//     "exposure": 1.0,                               brightness factor before display
//     "sky": {                                       a night sky behind everything (outdoors)
//       "zenith": [r, g, b], "horizon": [r, g, b],   its colour overhead and at the horizon
//       "stars": 0.7,                                how many and how bright, 0 to 1
//       "moon": {"rotation": [35, 140, 0],           the moonlight's rotation: the moon is
//                "size": 2.0, "color": [r, g, b]}}   where it comes from; size in degrees
//   }}
//
// Without the section a scene gets the game's night look: dim blue-grey ambient, dark fog.
// A scene's background, when given, wins over the cameras' own. A sky, when given, covers
// the background; without "horizon" it meets the fog colour there.
#include "engine/math/Math.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace engine {

struct SkySettings {
  bool enabled = false;
  Color zenith{0.01f, 0.012f, 0.03f, 1};
  Color horizon{0.02f, 0.025f, 0.04f, 1};
  float stars = 0.7f;
  bool moon = false;
  Vec3 moonDirection{0, 1, 0};  // unit vector towards the moon
  float moonSize = 2.0f;        // apparent diameter, degrees
  Color moonColor{0.9f, 0.88f, 0.8f, 1};
};

struct SceneLighting {
  Color ambient{0.10f, 0.11f, 0.15f, 1};
  Color fogColor{0.02f, 0.025f, 0.04f, 1};
  float fogDensity = 0.035f;
  std::optional<Color> background;
  float exposure = 1.0f;
  SkySettings sky;

  // Reads settings["lighting"]; every unknown key or bad value is described in `problems`
  // (the value keeps its default).
  static SceneLighting FromSettings(const nlohmann::json& settings, std::vector<std::string>& problems);
};

}  // namespace engine
