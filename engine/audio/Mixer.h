#pragma once
// A software mixer: mono clips in, interleaved stereo floats out. Per voice it resamples (clip
// rate and pitch, linear interpolation), pans (equal power) and ramps gain changes over a few
// milliseconds so volume changes never click. It takes no locks: the device backend calls it
// from its audio callback and guards the other calls with the device lock. Finished voices
// keep their clip until the next Start or Stop on the calling thread, so the audio thread
// never frees memory.
#include "engine/audio/AudioBackend.h"

#include <memory>
#include <vector>

namespace engine {

class Mixer {
 public:
  explicit Mixer(int sampleRate, int maxVoices = 64);

  int SampleRate() const { return rate; }

  // When every slot is taken the quietest voice gives way.
  VoiceId Start(std::shared_ptr<const AudioClip> clip, double offsetSeconds, const VoiceParams& params);
  void Set(VoiceId voice, const VoiceParams& params);
  void SetVoicePaused(VoiceId voice, bool paused);
  void Stop(VoiceId voice);
  void SetPaused(bool value) { paused = value; }
  void SetMasterGain(float gain);

  // Writes `frames` stereo frames (L, R, L, R, ...) of the mix, overwriting `out`.
  void Render(float* out, int frames);

  // Voices still sounding (or paused).
  int ActiveVoices() const;
  bool IsActive(VoiceId voice) const;

 private:
  struct Voice {
    VoiceId id = kNoVoice;
    bool active = false;
    bool paused = false;
    std::shared_ptr<const AudioClip> clip;
    double position = 0;      // in clip samples
    VoiceParams params;
    float gainL = 0, gainR = 0;  // what is applied now, moving towards the targets
    float targetL = 0, targetR = 0;
  };
  Voice* Find(VoiceId voice);
  const Voice* Find(VoiceId voice) const;
  static void Targets(const VoiceParams& p, float& left, float& right);
  void MixVoice(Voice& v, float* out, int frames);

  int rate;
  std::vector<Voice> voices;
  VoiceId nextId = 1;
  bool paused = false;
  float masterGain = 1.0f, masterNow = 1.0f;
  bool heardLastBlock = false;  // a voice was mixed into the last rendered block
  float rampStep;  // largest gain change per sample
};

}  // namespace engine
