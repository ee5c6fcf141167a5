#include "engine/audio/AudioClipCache.h"

#include "engine/core/Log.h"

#include <map>
#include <tuple>

namespace engine {

namespace {

using Key = std::tuple<std::string, std::string, int>;  // content root, clip name, rate

std::map<Key, std::shared_ptr<const AudioClip>>& Clips() {
  static std::map<Key, std::shared_ptr<const AudioClip>> clips;
  return clips;
}

std::shared_ptr<const AudioClip> Render(const std::filesystem::path& file, const std::string& name,
                                        int sampleRate) {
  const std::string about = "sound clip \"" + name + "\": ";
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    Log::Once(LogLevel::Error, "sound-missing:" + file.string(), about + "no recipe " + file.string());
    return nullptr;
  }
  SynthResult result = LoadSoundRecipe(file, sampleRate);
  for (const std::string& error : result.errors) {
    Log::Once(LogLevel::Error, "sound-recipe:" + error, about + error);
  }
  if (result.clip.samples.empty()) return nullptr;
  result.clip.name = name;
  return std::make_shared<const AudioClip>(std::move(result.clip));
}

}  // namespace

bool AudioClipCache::IsClipName(std::string_view name) {
  return !name.empty() && name.find('/') == std::string_view::npos &&
         name.find('\\') == std::string_view::npos && name.find("..") == std::string_view::npos;
}

std::filesystem::path AudioClipCache::RecipeFile(const std::filesystem::path& contentRoot,
                                                 std::string_view name) {
  return contentRoot / "sounds" / (std::string(name) + ".json");
}

std::shared_ptr<const AudioClip> AudioClipCache::Get(const std::filesystem::path& contentRoot,
                                                     std::string_view name, int sampleRate) {
  const std::string clipName(name);
  if (!IsClipName(clipName)) {
    if (!clipName.empty()) {
      Log::Once(LogLevel::Error, "sound-name:" + clipName, "\"" + clipName + "\" is not a sound clip name");
    }
    return nullptr;
  }
  Key key{contentRoot.string(), clipName, sampleRate};
  auto& clips = Clips();
  if (auto it = clips.find(key); it != clips.end()) return it->second;
  // A failed recipe is remembered as null too, so it is not rendered again every time.
  auto clip = Render(RecipeFile(contentRoot, clipName), clipName, sampleRate);
  clips.emplace(std::move(key), clip);
  return clip;
}

void AudioClipCache::Clear() { Clips().clear(); }

}  // namespace engine
