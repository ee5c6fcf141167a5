#pragma once
// The desktop's own settings, "<data folder>/desktop.json", kept apart from the game's
// preference store so neither can lose the other's values:
//
//   {"width": 1280, "height": 720, "fullscreen": false, "vsync": true, "masterVolume": 1.0,
//    "language": "Russian", "renderScale": "auto"}
//
// Missing or bad values fall back to the defaults; a damaged file (not a JSON object, too
// large, nested too deep) is kept aside as "desktop.json.bad" with a warning. The file is
// written atomically.
#include "engine/render/RenderScale.h"

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

struct DesktopSettings {
  static constexpr const char* kFileName = "desktop.json";
  static constexpr std::size_t kMaxFileBytes = 64 * 1024;

  int width = 1280;   // window size when not fullscreen, in screen pixels
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  float masterVolume = 1.0f;  // 0..1, applied by the audio device
  // The language the player chose in the settings, as the game names it ("Russian"); it stands
  // for the system's language. Empty: the system's own. Only letters, at most 32 of them.
  std::string language;
  // How large the 3D picture is drawn: a number from 0.5 to 1, or "auto" (RenderScale.h).
  RenderScale renderScale;

  // The settings from `dataFolder`, or the defaults when the file is missing or unreadable.
  static DesktopSettings Load(const std::filesystem::path& dataFolder);
  // Whether `name` may stand as the language (empty or up to 32 letters).
  static bool IsLanguageName(const std::string& name);
  // Writes them; an empty string on success, otherwise the reason.
  std::string Save(const std::filesystem::path& dataFolder) const;
};

}  // namespace engine
