/*
 * Turns the "lighting" section of a scene's settings into a SceneLighting. FromSettings starts
 * from the defaults and walks the keys, handing the nested sky and moon objects to ReadSky and
 * ReadMoon, which share the colour and number readers. A bad value adds a line to `problems` and
 * leaves its field alone, so reading goes on and one pass reports the faults of the whole section.
 * The sky's link to the fog colour is settled last, when both have been read.
 */
#include "engine/render/SceneLighting.h"

#include "engine/content/FieldCodec.h"

#include <cmath>

namespace engine {

namespace {

// Keys that start with "//" are notes in the scene file; searching backwards from position 0 can
// match only at the very start.
bool Comment(const std::string& key) { return key.rfind("//", 0) == 0; }

void ReadColorAt(const nlohmann::json& j, const std::string& key, Color& into, std::vector<std::string>& problems) {
  std::string err;
  // Decoded into a local first, so `into` keeps its default when ReadPlain fails.
  Color c;
  if (FieldCodec<Color>::ReadPlain(j, c, err)) into = c;
  else problems.push_back("settings.lighting." + key + ": " + err);
}

bool ReadNumberAt(const nlohmann::json& j, const std::string& key, float& into, float lo, float hi,
                  std::vector<std::string>& problems) {
  // The type test must come first: get<double>() throws on a string or an object.
  if (!j.is_number() || !std::isfinite(j.get<double>()) || j.get<double>() < lo || j.get<double>() > hi) {
    problems.push_back("settings.lighting." + key + ": expected a number from " + std::to_string(lo) + " to " +
                       std::to_string(hi));
    return false;
  }
  into = j.get<float>();
  return true;
}

void ReadMoon(const nlohmann::json& j, SkySettings& sky, std::vector<std::string>& problems) {
  if (!j.is_object()) {
    problems.push_back("settings.lighting.sky.moon: expected {\"rotation\": [x, y, z], \"size\": degrees, \"color\": [r, g, b]}");
    return;
  }
  // Set before the keys are read, so an empty object already gives a moon with the default
  // direction, size and colour.
  sky.moon = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    if (Comment(key)) continue;
    if (key == "rotation") {
      std::string err;
      Vec3 euler;
      // The rotation turns the forward axis into the way the moonlight travels; the minus sign
      // makes it point back towards the moon, as moonDirection expects.
      if (FieldCodec<Vec3>::ReadPlain(*it, euler, err)) sky.moonDirection = -(Euler(euler) * vec3::forward);
      else problems.push_back("settings.lighting.sky.moon.rotation: " + err);
    } else if (key == "size") {
      ReadNumberAt(*it, "sky.moon.size", sky.moonSize, 0.1f, 30.0f, problems);
    } else if (key == "color") {
      ReadColorAt(*it, "sky.moon.color", sky.moonColor, problems);
    } else {
      problems.push_back("settings.lighting.sky.moon." + key + ": unknown key (rotation, size, color)");
    }
  }
}

// Reads "sky"; true when it gave the horizon colour.
bool ReadSky(const nlohmann::json& j, SkySettings& sky, std::vector<std::string>& problems) {
  if (!j.is_object()) {
    problems.push_back("settings.lighting.sky: expected an object (zenith, horizon, stars, moon)");
    return false;
  }
  sky.enabled = true;
  bool horizon = false;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    if (Comment(key)) continue;
    if (key == "zenith") {
      ReadColorAt(*it, "sky.zenith", sky.zenith, problems);
    } else if (key == "horizon") {
      // Counts as given even when the colour is bad: the horizon then keeps its own default and
      // does not take the fog's colour.
      horizon = true;
      ReadColorAt(*it, "sky.horizon", sky.horizon, problems);
    } else if (key == "stars") {
      ReadNumberAt(*it, "sky.stars", sky.stars, 0.0f, 1.0f, problems);
    } else if (key == "moon") {
      ReadMoon(*it, sky, problems);
    } else {
      problems.push_back("settings.lighting.sky." + key + ": unknown key (zenith, horizon, stars, moon)");
    }
  }
  return horizon;
}

}  // namespace

SceneLighting SceneLighting::FromSettings(const nlohmann::json& settings, std::vector<std::string>& problems) {
  SceneLighting out;
  if (!settings.is_object() || !settings.contains("lighting")) return out;
  const nlohmann::json& l = settings["lighting"];
  if (!l.is_object()) {
    problems.push_back("settings.lighting: expected an object");
    return out;
  }
  // Used only after the loop, so the horizon gets the final fog colour whichever of "fog" and
  // "sky" is read first.
  bool horizonGiven = false;
  for (auto it = l.begin(); it != l.end(); ++it) {
    const std::string& key = it.key();
    if (Comment(key)) continue;
    if (key == "ambient") {
      ReadColorAt(*it, key, out.ambient, problems);
    } else if (key == "background") {
      Color c = out.fogColor;
      // ReadColorAt returns nothing, so an unchanged problem count is the sign of success. On
      // failure `background` stays empty, and the renderer can still fall back to the camera's
      // own.
      size_t before = problems.size();
      ReadColorAt(*it, key, c, problems);
      if (problems.size() == before) out.background = c;
    } else if (key == "exposure") {
      ReadNumberAt(*it, key, out.exposure, 0.0f, 16.0f, problems);
    } else if (key == "fog") {
      if (!it->is_object()) {
        problems.push_back("settings.lighting.fog: expected {\"color\": [r, g, b], \"density\": number}");
        continue;
      }
      for (auto f = it->begin(); f != it->end(); ++f) {
        if (Comment(f.key())) continue;
        if (f.key() == "color") ReadColorAt(*f, "fog.color", out.fogColor, problems);
        else if (f.key() == "density") ReadNumberAt(*f, "fog.density", out.fogDensity, 0.0f, 10.0f, problems);
        else problems.push_back("settings.lighting.fog." + f.key() + ": unknown key (color, density)");
      }
    } else if (key == "sky") {
      horizonGiven = ReadSky(*it, out.sky, problems);
    } else {
      problems.push_back("settings.lighting." + key + ": unknown key (ambient, fog, background, exposure, sky)");
    }
  }
  // A sky without its own horizon colour meets the fog there, so far things fade into it.
  if (out.sky.enabled && !horizonGiven) out.sky.horizon = out.fogColor;
  return out;
}

}  // namespace engine
