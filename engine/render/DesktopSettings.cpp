/*
 * Turns desktop settings into one JSON object and back. Load starts from the defaults and takes
 * the sizes, switches, volume and language one by one, so a bad value among them loses only
 * itself, while a file that can't be parsed gives all defaults. Load reports trouble in the log
 * and still returns usable settings; Save hands its failure back as text.
 */
#include "engine/render/DesktopSettings.h"

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr int kMinSize = 320;
constexpr int kMaxSize = 16384;
}  // namespace

DesktopSettings DesktopSettings::Load(const std::filesystem::path& dataFolder) {
  DesktopSettings s;
  const std::filesystem::path file = dataFolder / kFileName;
  // A missing file is normal and stays silent. An unreadable one is logged but left in place, as
  // its content hasn't been judged.
  FileRead read = ReadSmallFile(file, kMaxFileBytes);
  if (read.status == FileRead::Status::Missing) return s;
  if (read.status == FileRead::Status::Unreadable) {
    Log::Warning("desktop settings: " + read.error + "; using defaults");
    return s;
  }
  nlohmann::json j;
  // Starts as the read's own error, so a read that failed in some other way skips the parse and is
  // handled as damage.
  std::string problem = read.error;
  if (read.Ok() && ParseJsonText(read.text, j, problem) && !j.is_object()) problem = "not a JSON object";
  if (!problem.empty()) {
    // Kept for the player to look at; the settings saved at exit start a fresh file.
    std::string moved = MoveFileAside(file);
    Log::Warning("desktop settings: " + file.string() + " is damaged (" + problem + "); " +
                 (moved.empty() ? "kept as " + file.string() + ".bad" : "could not keep it aside: " + moved) +
                 ", using defaults");
    return s;
  }
  // Only whole JSON numbers count: 100 becomes 320 and 99999 becomes 16384, but 1280.0 is a float
  // and leaves the default.
  auto readInt = [&](const char* key, int& out) {
    // Clamped as a double: a huge number must not wrap round into a small one.
    if (j.contains(key) && j[key].is_number_integer()) {
      out = int(std::clamp(j[key].get<double>(), double(kMinSize), double(kMaxSize)));
    }
  };
  readInt("width", s.width);
  readInt("height", s.height);
  if (j.contains("fullscreen") && j["fullscreen"].is_boolean()) s.fullscreen = j["fullscreen"].get<bool>();
  if (j.contains("vsync") && j["vsync"].is_boolean()) s.vsync = j["vsync"].get<bool>();
  if (j.contains("masterVolume") && j["masterVolume"].is_number()) {
    double v = j["masterVolume"].get<double>();
    if (std::isfinite(v)) s.masterVolume = float(std::clamp(v, 0.0, 1.0));
  }
  if (j.contains("language") && j["language"].is_string() && IsLanguageName(j["language"].get<std::string>())) {
    s.language = j["language"].get<std::string>();
  }
  if (j.contains("renderScale")) {
    const nlohmann::json& v = j["renderScale"];
    // A number is turned back into text so that 0.75 and "0.75" go through the same parser; other
    // types give it an empty text.
    std::string text = v.is_string() ? v.get<std::string>() : v.is_number() ? v.dump() : std::string();
    if (!RenderScale::Parse(text, s.renderScale)) {
      Log::Warning("desktop settings: renderScale " + v.dump() + " is neither \"auto\" nor a number from 0.5 to 1; drawing at full size");
    }
  }
  return s;
}

bool DesktopSettings::IsLanguageName(const std::string& name) {
  // The ranges below are plain ASCII, so "Russian" passes but "pt-BR" fails on its hyphen. An
  // empty name passes.
  if (name.size() > 32) return false;
  for (char c : name) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  }
  return true;
}

std::string DesktopSettings::Save(const std::filesystem::path& dataFolder) const {
  nlohmann::json j = {{"width", width},           {"height", height}, {"fullscreen", fullscreen},
                      {"vsync", vsync},           {"masterVolume", masterVolume}, {"language", language}};
  if (renderScale.IsAutomatic()) {
    j["renderScale"] = "auto";
  } else {
    // Rounds in double to two decimals: a float 0.7 widens to about 0.69999999, and would be
    // written that way without this.
    j["renderScale"] = std::round(double(renderScale.Scale()) * 100.0) / 100.0;
  }
  if (std::string e = CreateFolder(dataFolder); !e.empty()) return e;
  return WriteFileAtomically(dataFolder / kFileName, j.dump(2) + "\n");
}

}  // namespace engine
