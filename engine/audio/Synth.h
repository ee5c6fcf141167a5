#pragma once
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A mono clip of sound, ready for an audio source to play.
struct AudioClip {
  std::string name;
  int sampleRate = 44100;      // Hz
  std::vector<float> samples;  // mono, -1..1
  float Length() const;        // seconds
  float Peak() const;          // largest |sample|, 0..1
};

// What the synthesiser made of a recipe. Each error starts with the key it is about, e.g.
// "layers[2].filter.cutof: unknown key". With errors the clip may be partial (the bad parts left
// out) or empty (no usable duration), but it is always safe to play.
struct SynthResult {
  AudioClip clip;
  std::vector<std::string> errors;
};

// Longest clip a recipe may ask for, seconds. Longer durations are cut to this.
inline constexpr float kSynthMaxDuration = 30.0f;

// Renders a recipe (the format is described in content/sounds/README.md) into a clip called
// `name`. Rendering is deterministic: noise is seeded from the recipe's "seed" or, without one,
// from `name`, so the same recipe always gives the same samples. `sampleRate` is in Hz, usually
// 44100; rates outside 8000..192000 give an error and an empty clip.
SynthResult Synthesize(const nlohmann::json& recipe, std::string_view name, int sampleRate = 44100);

// Reads a recipe file (JSON) and renders it; the clip is named after the file's stem
// ("content/sounds/doorClose.json" gives "doorClose"). Errors start with the file's path.
SynthResult LoadSoundRecipe(const std::filesystem::path& file, int sampleRate = 44100);

}  // namespace engine
