/*
 * Holds the one backend that all sound goes to, with the master volume and a generation number, in
 * a single function-local state that starts out silent. The silent backend's voices are map
 * entries that stay until StopVoice erases them, as nothing here plays them to an end.
 */
#include "engine/audio/AudioBackend.h"

#include <algorithm>
#include <cmath>

namespace engine {

VoiceId SilentAudioBackend::StartVoice(std::shared_ptr<const AudioClip> clip, double offsetSeconds,
                                       const VoiceParams& params) {
  if (!clip) return kNoVoice;
  VoiceId id = nextId++;
  // Ids skip kNoVoice when the 32-bit counter wraps: after 4294967295 the next id is 1, not 0.
  if (nextId == kNoVoice) nextId = 1;
  voices[id] = Voice{clip->name, offsetSeconds, params, false};
  return id;
}

void SilentAudioBackend::SetVoice(VoiceId voice, const VoiceParams& params) {
  if (auto it = voices.find(voice); it != voices.end()) it->second.params = params;
}

void SilentAudioBackend::SetVoicePaused(VoiceId voice, bool value) {
  if (auto it = voices.find(voice); it != voices.end()) it->second.paused = value;
}

void SilentAudioBackend::StopVoice(VoiceId voice) { voices.erase(voice); }

const SilentAudioBackend::Voice* SilentAudioBackend::Find(VoiceId voice) const {
  auto it = voices.find(voice);
  return it == voices.end() ? nullptr : &it->second;
}

namespace {

struct BackendState {
  std::unique_ptr<AudioBackend> backend = std::make_unique<SilentAudioBackend>();
  // Starts at 1, so a voice whose stored generation is still 0 matches no backend.
  std::uint64_t generation = 1;
  float masterVolume = 1.0f;
};

BackendState& State() {
  static BackendState state;
  return state;
}

}  // namespace

AudioBackend& CurrentAudioBackend() { return *State().backend; }

void SetAudioBackend(std::unique_ptr<AudioBackend> backend) {
  BackendState& s = State();
  s.backend = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
  // A new backend knows nothing of the volume set earlier, so it is handed over here.
  s.backend->SetMasterGain(s.masterVolume);
  ++s.generation;
}

std::uint64_t AudioBackendGeneration() { return State().generation; }

void SetMasterVolume(float volume) {
  BackendState& s = State();
  // NaN would pass through clamp unchanged, so values that are not finite become 1.
  s.masterVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
  s.backend->SetMasterGain(s.masterVolume);
}

float MasterVolume() { return State().masterVolume; }

}  // namespace engine
