#include "engine/nav/NavMeshBuilder.h"

#include "engine/content/FieldCodec.h"

#include <cmath>

namespace engine {

namespace {

// Every numeric setting once: its key, where it goes and the values that make sense.
struct NumberSetting {
  const char* key;
  float NavBakeSettings::*member;
  float min;
  float max;
};

constexpr NumberSetting kNumberSettings[] = {
    {"agentRadius", &NavBakeSettings::agentRadius, 0.0f, 10.0f},
    {"agentHeight", &NavBakeSettings::agentHeight, 0.1f, 20.0f},
    {"agentClimb", &NavBakeSettings::agentClimb, 0.0f, 10.0f},
    {"agentSlope", &NavBakeSettings::agentSlope, 0.0f, 89.0f},
    {"cellSize", &NavBakeSettings::cellSize, 0.01f, 2.0f},
    {"cellHeight", &NavBakeSettings::cellHeight, 0.01f, 2.0f},
    {"minRegionArea", &NavBakeSettings::minRegionArea, 0.0f, 10000.0f},
    {"mergeRegionArea", &NavBakeSettings::mergeRegionArea, 0.0f, 10000.0f},
    {"edgeMaxLength", &NavBakeSettings::edgeMaxLength, 0.0f, 1000.0f},
    {"edgeMaxError", &NavBakeSettings::edgeMaxError, 0.0f, 10.0f},
    {"detailSampleDistance", &NavBakeSettings::detailSampleDistance, 0.01f, 100.0f},
    {"detailSampleMaxError", &NavBakeSettings::detailSampleMaxError, 0.0f, 10.0f},
    {"tileSize", &NavBakeSettings::tileSize, 1.0f, 1000.0f},
};

constexpr const char* kPartitions[] = {"watershed", "monotone", "layers"};

std::string Describe(float v) {
  std::string s = std::to_string(v);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

}  // namespace

NavBakeSettings ReadNavBakeSettings(const nlohmann::json& sceneSettings, const std::string& file,
                                    ContentErrors& errors) {
  NavBakeSettings settings;
  if (!sceneSettings.is_object() || !sceneSettings.contains("navmesh")) return settings;
  const nlohmann::json& nav = sceneSettings["navmesh"];
  if (!nav.is_object()) {
    errors.push_back({file, "", "navmesh", "expected an object of bake settings"});
    return settings;
  }
  for (auto it = nav.begin(); it != nav.end(); ++it) {
    const std::string& key = it.key();
    if (key.rfind("//", 0) == 0) continue;  // a comment
    std::string where = "navmesh." + key;
    if (key == "bounds") {
      std::string err;
      float f[4];
      size_t n = 0;
      if (!ReadFloats(*it, f, 4, 4, n, err) || !(f[0] < f[2] && f[1] < f[3])) {
        errors.push_back({file, "", where, "expected [minX, minZ, maxX, maxZ] with each minimum below its maximum"});
        continue;
      }
      settings.bounded = true;
      settings.boundsMin = Vec2(f[0], f[1]);
      settings.boundsMax = Vec2(f[2], f[3]);
      continue;
    }
    if (key == "partition") {
      bool known = false;
      if (it->is_string()) {
        for (const char* p : kPartitions) known = known || *it == p;
      }
      if (known) {
        settings.partition = it->get<std::string>();
      } else {
        errors.push_back({file, "", where, "expected \"watershed\", \"monotone\" or \"layers\""});
      }
      continue;
    }
    const NumberSetting* setting = nullptr;
    for (const NumberSetting& s : kNumberSettings) {
      if (key == s.key) setting = &s;
    }
    if (!setting) {
      errors.push_back({file, "", where, "unknown navmesh setting"});
      continue;
    }
    if (!it->is_number()) {
      errors.push_back({file, "", where, "expected a number"});
      continue;
    }
    float value = it->get<float>();
    if (!std::isfinite(value) || value < setting->min || value > setting->max) {
      errors.push_back({file, "", where,
                        "expected a value from " + Describe(setting->min) + " to " +
                            Describe(setting->max) + ", got " + Describe(value)});
      continue;
    }
    settings.*(setting->member) = value;
  }
  return settings;
}

}  // namespace engine
