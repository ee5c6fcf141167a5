/*
 * Renders each sound recipe once per content root, name and sample rate and hands out shared
 * pointers to the samples. On a miss, Get trims the idle clips, renders, and stores the result,
 * failures included. The cache's own pointer counts as one owner, so a use count of 1 marks a clip
 * nobody else holds. A counter of requests, not a clock, orders those clips by age.
 */
#include "engine/audio/AudioClipCache.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

namespace engine {

namespace {

using Key = std::tuple<std::string, std::string, int>;  // content root, clip name, rate

struct Cached {
  std::shared_ptr<const AudioClip> clip;  // null: the recipe is missing or unusable
  long long lastAsked = 0;
};

struct Cache {
  std::map<Key, Cached> clips;
  long long asks = 0;
  size_t idleBudget = size_t(4) << 20;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

size_t Bytes(const Cached& c) { return c.clip ? c.clip->samples.size() * sizeof(float) : 0; }

// Drops the clips nobody holds, least recently asked for first, until the rest fit the budget.
void KeepWithinBudget(Cache& cache) {
  std::vector<std::map<Key, Cached>::iterator> idle;
  size_t idleBytes = 0;
  for (auto it = cache.clips.begin(); it != cache.clips.end(); ++it) {
    // Null entries are passed over: they hold no samples, and a failed recipe stays remembered
    // until Clear.
    if (it->second.clip && it->second.clip.use_count() == 1) {
      idle.push_back(it);
      idleBytes += Bytes(it->second);
    }
  }
  if (idleBytes <= cache.idleBudget) return;
  std::sort(idle.begin(), idle.end(), [](auto a, auto b) { return a->second.lastAsked < b->second.lastAsked; });
  // Erasing from a map leaves the other collected iterators valid. With a budget of 4 MB and idle
  // clips of 3, 2 and 1 MB, oldest first, dropping the first brings the total from 6 to 3 and the
  // loop stops.
  for (auto it : idle) {
    if (idleBytes <= cache.idleBudget) break;
    idleBytes -= Bytes(it->second);
    cache.clips.erase(it);
  }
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
  // AudioSource::RestartVoices asks for the clip again by this name, so it must be the name the
  // cache was asked for.
  result.clip.name = name;
  return std::make_shared<const AudioClip>(std::move(result.clip));
}

}  // namespace

// ".." is refused anywhere in the name, so "a..b" is not a clip name either.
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
  Cache& cache = TheCache();
  if (auto it = cache.clips.find(key); it != cache.clips.end()) {
    // A hit only renews the clip's age. Trimming runs on a miss and in SetIdleBudget, so clips
    // released in between can keep the idle total above the budget for a while.
    it->second.lastAsked = ++cache.asks;
    return it->second.clip;
  }
  // Room for it first, among the clips nobody holds now.
  KeepWithinBudget(cache);
  // A failed recipe is remembered as null too, so it is not rendered again every time.
  auto clip = Render(RecipeFile(contentRoot, clipName), clipName, sampleRate);
  cache.clips.emplace(std::move(key), Cached{clip, ++cache.asks});
  return clip;
}

// Voices that still hold a clip keep it alive through their own pointer; the next Get renders a
// separate copy.
void AudioClipCache::Clear() { TheCache().clips.clear(); }

void AudioClipCache::SetIdleBudget(size_t bytes) {
  TheCache().idleBudget = bytes;
  KeepWithinBudget(TheCache());
}

size_t AudioClipCache::IdleBudget() { return TheCache().idleBudget; }

size_t AudioClipCache::CachedBytes() {
  size_t bytes = 0;
  for (const auto& [key, cached] : TheCache().clips) bytes += Bytes(cached);
  return bytes;
}

}  // namespace engine
