#pragma once
// The name of a sound clip as a field kind: behaviours declare their clips with it
// (`std::vector<AudioClipName> m_FootstepSounds;`) and content files write plain names
// ("footstep1"). Loading checks that the recipe content/sounds/<name>.json exists, so a
// misspelt clip is a content error naming the file, object and key. "" is no clip.
#include "engine/content/FieldCodec.h"

#include <string>

namespace engine {

struct AudioClipName {
  std::string name;

  AudioClipName() = default;
  AudioClipName(std::string n) : name(std::move(n)) {}
  AudioClipName(const char* n) : name(n) {}
  bool empty() const { return name.empty(); }
  bool operator==(const AudioClipName&) const = default;
};

template <>
struct FieldCodec<AudioClipName> {
  static const char* Name() { return "sound clip name"; }
  static bool Read(const nlohmann::json& j, AudioClipName& v, LoadContext& ctx, std::string& err);
  static bool ReadPlain(const nlohmann::json& j, AudioClipName& v, std::string& err);
  static nlohmann::json Write(const AudioClipName& v) { return v.name; }
};

}  // namespace engine
