#pragma once
// Where the sound goes: the audio device on the desktop (engine/audio/sdl/SdlAudio.h), or the
// silent backend that headless runs and tests use, which only keeps track of what would play.
// The audio system (AudioSystem.h) keeps its own clock of every voice in game time and tells
// the backend when voices start, change and stop; the backend never calls back.
#include "engine/audio/Synth.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace engine {

using VoiceId = std::uint32_t;  // 0 is no voice
inline constexpr VoiceId kNoVoice = 0;

// How one voice sounds now.
struct VoiceParams {
  float gain = 1.0f;   // linear, 0..1 after volumes and distance
  float pan = 0.0f;    // -1 left .. +1 right
  float pitch = 1.0f;  // playback rate, 1 = as rendered
  bool loop = false;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // The rate clips are rendered at for this backend, Hz.
  virtual int SampleRate() const = 0;

  // Starts `clip` `offsetSeconds` into it. The backend keeps the clip alive while it plays.
  virtual VoiceId StartVoice(std::shared_ptr<const AudioClip> clip, double offsetSeconds,
                             const VoiceParams& params) = 0;
  virtual void SetVoice(VoiceId voice, const VoiceParams& params) = 0;
  virtual void SetVoicePaused(VoiceId voice, bool paused) = 0;
  // Unknown or finished voices are ignored.
  virtual void StopVoice(VoiceId voice) = 0;

  // Holds every voice where it is (the game is paused) or lets them go on.
  virtual void SetPaused(bool paused) = 0;
  // The overall output gain (the player's volume setting), 0..1.
  virtual void SetMasterGain(float gain) = 0;
};

// The backend for runs without an audio device: voices are remembered, nothing is heard.
// Clips are rendered at a low rate, since only their lengths matter here.
class SilentAudioBackend : public AudioBackend {
 public:
  struct Voice {
    std::string clip;
    double offset = 0;
    VoiceParams params;
    bool paused = false;
  };

  int SampleRate() const override { return 8000; }
  VoiceId StartVoice(std::shared_ptr<const AudioClip> clip, double offsetSeconds,
                     const VoiceParams& params) override;
  void SetVoice(VoiceId voice, const VoiceParams& params) override;
  void SetVoicePaused(VoiceId voice, bool paused) override;
  void StopVoice(VoiceId voice) override;
  void SetPaused(bool value) override { paused = value; }
  void SetMasterGain(float gain) override { masterGain = gain; }

  // What would be heard now (tests).
  const std::map<VoiceId, Voice>& Voices() const { return voices; }
  const Voice* Find(VoiceId voice) const;
  bool Paused() const { return paused; }
  float MasterGain() const { return masterGain; }

 private:
  std::map<VoiceId, Voice> voices;
  VoiceId nextId = 1;
  bool paused = false;
  float masterGain = 1.0f;
};

// The backend in use (the silent one until a device is opened). Replacing it moves every
// playing voice over at its current position (the audio system notices the new generation).
AudioBackend& CurrentAudioBackend();
// Null restores the silent backend.
void SetAudioBackend(std::unique_ptr<AudioBackend> backend);
// Changes each time the backend is replaced.
std::uint64_t AudioBackendGeneration();

// The player's volume setting (the desktop settings file keeps it), 0..1, applied to the
// whole output on top of the game's own volume (AudioListener::Volume, which the pause panel
// sets to 0). Kept across backend changes.
void SetMasterVolume(float volume);
float MasterVolume();

}  // namespace engine
