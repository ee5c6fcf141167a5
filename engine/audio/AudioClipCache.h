#pragma once
// Clips by name: the clip "doorClose" is the recipe <content>/sounds/doorClose.json, rendered
// by the synthesiser the first time it is asked for (at the backend's sample rate). A clip
// stays while anything plays it; clips nobody holds are kept up to a budget of samples (the
// most recently asked for first) and rendered again, the same, when asked for after that.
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
  // Bytes of samples kept for clips nobody holds (4 MB: a level's worth of sounds).
  static void SetIdleBudget(size_t bytes);
  static size_t IdleBudget();
  // Bytes of samples of every clip in the cache, held or not.
  static size_t CachedBytes();
};

}  // namespace engine
