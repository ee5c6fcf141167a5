#pragma once
// Clips by name: the clip "doorClose" is the recipe <content>/sounds/doorClose.json, rendered
// by the synthesiser the first time it is asked for (at the backend's sample rate) and kept
// for the rest of the process.
#include "engine/audio/Synth.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class AudioClipCache {
 public:
  // The clip, or null when the name is not a clip name or its recipe is missing or unusable
  // (logged once per clip). Recipe errors that still leave a playable clip are logged once
  // and the clip is used.
  static std::shared_ptr<const AudioClip> Get(const std::filesystem::path& contentRoot,
                                              std::string_view name, int sampleRate);
  // True when `name` could name a clip: not empty, no path separators, no "..".
  static bool IsClipName(std::string_view name);
  // The recipe file a clip name stands for.
  static std::filesystem::path RecipeFile(const std::filesystem::path& contentRoot,
                                          std::string_view name);
  // Forgets every rendered clip (tests that rewrite recipes).
  static void Clear();
};

}  // namespace engine
