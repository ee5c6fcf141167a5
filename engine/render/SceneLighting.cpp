#include "engine/render/SceneLighting.h"

#include "engine/content/FieldCodec.h"

#include <cmath>

namespace engine {

SceneLighting SceneLighting::FromSettings(const nlohmann::json& settings, std::vector<std::string>& problems) {
  SceneLighting out;
  if (!settings.is_object() || !settings.contains("lighting")) return out;
  const nlohmann::json& l = settings["lighting"];
  if (!l.is_object()) {
    problems.push_back("settings.lighting: expected an object");
    return out;
  }
  auto readColor = [&](const nlohmann::json& j, const std::string& key, Color& into) {
    std::string err;
    Color c;
    if (FieldCodec<Color>::ReadPlain(j, c, err)) into = c;
    else problems.push_back("settings.lighting." + key + ": " + err);
  };
  auto readNumber = [&](const nlohmann::json& j, const std::string& key, float& into, float lo, float hi) {
    if (!j.is_number() || !std::isfinite(j.get<double>()) || j.get<double>() < lo || j.get<double>() > hi) {
      problems.push_back("settings.lighting." + key + ": expected a number from " + std::to_string(lo) + " to " +
                         std::to_string(hi));
      return;
    }
    into = j.get<float>();
  };
  for (auto it = l.begin(); it != l.end(); ++it) {
    const std::string& key = it.key();
    if (key.rfind("//", 0) == 0) continue;
    if (key == "ambient") {
      readColor(*it, key, out.ambient);
    } else if (key == "background") {
      Color c = out.fogColor;
      size_t before = problems.size();
      readColor(*it, key, c);
      if (problems.size() == before) out.background = c;
    } else if (key == "exposure") {
      readNumber(*it, key, out.exposure, 0.0f, 16.0f);
    } else if (key == "fog") {
      if (!it->is_object()) {
        problems.push_back("settings.lighting.fog: expected {\"color\": [r, g, b], \"density\": number}");
        continue;
      }
      for (auto f = it->begin(); f != it->end(); ++f) {
        if (f.key().rfind("//", 0) == 0) continue;
        if (f.key() == "color") readColor(*f, "fog.color", out.fogColor);
        else if (f.key() == "density") readNumber(*f, "fog.density", out.fogDensity, 0.0f, 10.0f);
        else problems.push_back("settings.lighting.fog." + f.key() + ": unknown key (color, density)");
      }
    } else {
      problems.push_back("settings.lighting." + key + ": unknown key (ambient, fog, background, exposure)");
    }
  }
  return out;
}

}  // namespace engine
