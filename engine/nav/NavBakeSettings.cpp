/*
 * Turns the optional "navmesh" object of a scene's settings into bake settings. A table built on
 * first use pairs each key with a member and its range, or with a reader function where the value
 * is not a single number. ReadNavBakeSettings starts from the defaults, lets the table fill them
 * in from the JSON, and returns them even when there are complaints, which it adds to the caller's
 * error list.
 */
#include "engine/nav/NavMeshBuilder.h"

#include "engine/content/RecordFields.h"

#include <cmath>

namespace engine {

namespace {

bool ReadBounds(const nlohmann::json& j, NavBakeSettings& settings, std::string& err) {
  float f[4];
  size_t n = 0;
  // A box without area is refused too: [0, 0, 0, 5] fails because 0 < 0 is false. The settings
  // stay untouched until this check passes, and the message replaces whatever ReadFloats left in
  // err.
  if (!ReadFloats(j, f, 4, 4, n, err) || !(f[0] < f[2] && f[1] < f[3])) {
    return err = "expected [minX, minZ, maxX, maxZ] with each minimum below its maximum", false;
  }
  settings.bounded = true;
  settings.boundsMin = Vec2(f[0], f[1]);
  settings.boundsMax = Vec2(f[2], f[3]);
  return true;
}

bool ReadPartition(const nlohmann::json& j, NavBakeSettings& settings, std::string& err) {
  for (const char* p : {"watershed", "monotone", "layers"}) {
    if (j.is_string() && j == p) {
      settings.partition = p;
      return true;
    }
  }
  return err = "expected \"watershed\", \"monotone\" or \"layers\"", false;
}

// Every setting once: its key, where it goes, the values that make sense and their unit.
const RecordFields<NavBakeSettings>& Settings() {
  using S = NavBakeSettings;
  static const RecordFields<S> fields =
      RecordFields<S>()
          .Field("agentRadius", &S::agentRadius, {.min = 0, .max = 10, .unit = "m"})
          .Field("agentHeight", &S::agentHeight, {.min = 0.1, .max = 20, .unit = "m"})
          .Field("agentClimb", &S::agentClimb, {.min = 0, .max = 10, .unit = "m"})
          .Field("agentSlope", &S::agentSlope, {.min = 0, .max = 89, .unit = "degrees"})
          .Field("cellSize", &S::cellSize, {.min = 0.01, .max = 2, .unit = "m"})
          .Field("cellHeight", &S::cellHeight, {.min = 0.01, .max = 2, .unit = "m"})
          .Field("minRegionArea", &S::minRegionArea, {.min = 0, .max = 10000, .unit = "m²"})
          .Field("mergeRegionArea", &S::mergeRegionArea, {.min = 0, .max = 10000, .unit = "m²"})
          .Field("edgeMaxLength", &S::edgeMaxLength, {.min = 0, .max = 1000, .unit = "m"})
          .Field("edgeMaxError", &S::edgeMaxError, {.min = 0, .max = 10, .unit = "m"})
          .Field("detailSampleDistance", &S::detailSampleDistance, {.min = 0.01, .max = 100, .unit = "m"})
          .Field("detailSampleMaxError", &S::detailSampleMaxError, {.min = 0, .max = 10, .unit = "m"})
          .Field("tileSize", &S::tileSize, {.min = 1, .max = 1000, .unit = "m"})
          .Custom("partition", ReadPartition)
          .Custom("bounds", ReadBounds);
  return fields;
}

}  // namespace

NavBakeSettings ReadNavBakeSettings(const nlohmann::json& sceneSettings, const std::string& file,
                                    ContentErrors& errors) {
  NavBakeSettings settings;
  // The contains test has to come first, since operator[] on a const json object needs the key to
  // exist. A scene without the key gets the defaults and no error.
  if (!sceneSettings.is_object() || !sceneSettings.contains("navmesh")) return settings;
  const nlohmann::json& nav = sceneSettings["navmesh"];
  if (!nav.is_object()) {
    errors.push_back({file, "", "navmesh", "expected an object of bake settings"});
    return settings;
  }
  // The text is matched exactly, so a reworded "unknown key" in the reader would pass through
  // unchanged. For key "foo" that message becomes "unknown navmesh setting" at navmesh.foo.
  Settings().Read(nav, settings, [&](const std::string& key, const std::string& message) {
    errors.push_back({file, "", "navmesh." + key, message == "unknown key" ? "unknown navmesh setting" : message});
  });
  return settings;
}

}  // namespace engine
