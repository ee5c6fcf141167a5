#include "engine/audio/Mixer.h"

#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kRampSeconds = 0.008f;  // a full 0 → 1 gain change takes this long
}

Mixer::Mixer(int sampleRate, int maxVoices)
    : rate(std::max(sampleRate, 1)),
      voices(size_t(std::max(maxVoices, 1))),
      rampStep(1.0f / (kRampSeconds * float(std::max(sampleRate, 1)))) {}

Mixer::Voice* Mixer::Find(VoiceId voice) {
  if (voice == kNoVoice) return nullptr;
  for (Voice& v : voices) {
    if (v.active && v.id == voice) return &v;
  }
  return nullptr;
}

const Mixer::Voice* Mixer::Find(VoiceId voice) const { return const_cast<Mixer*>(this)->Find(voice); }

void Mixer::Targets(const VoiceParams& p, float& left, float& right) {
  float gain = std::isfinite(p.gain) ? std::clamp(p.gain, 0.0f, 1.0f) : 0.0f;
  float pan = std::isfinite(p.pan) ? std::clamp(p.pan, -1.0f, 1.0f) : 0.0f;
  // Equal power: a centred voice sends 0.707 to each side, as loud overall as a hard-panned one.
  float angle = (pan + 1.0f) * 0.25f * kPi;
  left = gain * std::cos(angle);
  right = gain * std::sin(angle);
}

VoiceId Mixer::Start(std::shared_ptr<const AudioClip> clip, double offsetSeconds, const VoiceParams& params) {
  if (!clip || clip->samples.empty() || clip->sampleRate <= 0) return kNoVoice;
  Voice* slot = nullptr;
  for (Voice& v : voices) {
    if (!v.active) {
      slot = &v;
      break;
    }
  }
  if (!slot) {
    slot = &voices.front();
    for (Voice& v : voices) {
      if (v.targetL + v.targetR < slot->targetL + slot->targetR) slot = &v;
    }
  }
  Voice v;
  v.id = nextId++;
  if (nextId == kNoVoice) nextId = 1;
  v.active = true;
  v.clip = std::move(clip);  // the slot's previous clip is released here, on the caller's thread
  double offset = std::isfinite(offsetSeconds) ? std::max(offsetSeconds, 0.0) : 0.0;
  v.position = std::min(offset * v.clip->sampleRate, double(v.clip->samples.size()));
  v.params = params;
  Targets(params, v.targetL, v.targetR);
  v.gainL = v.targetL;
  v.gainR = v.targetR;
  *slot = std::move(v);
  return slot->id;
}

void Mixer::Set(VoiceId voice, const VoiceParams& params) {
  if (Voice* v = Find(voice)) {
    v->params = params;
    Targets(params, v->targetL, v->targetR);
  }
}

void Mixer::SetVoicePaused(VoiceId voice, bool value) {
  if (Voice* v = Find(voice)) v->paused = value;
}

void Mixer::Stop(VoiceId voice) {
  if (Voice* v = Find(voice)) {
    v->active = false;
    v->clip.reset();
  }
}

void Mixer::SetMasterGain(float gain) { masterGain = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 1.0f; }

int Mixer::ActiveVoices() const {
  int n = 0;
  for (const Voice& v : voices) n += v.active;
  return n;
}

bool Mixer::IsActive(VoiceId voice) const { return Find(voice) != nullptr; }

void Mixer::MixVoice(Voice& v, float* out, int frames) {
  const std::vector<float>& s = v.clip->samples;
  const double length = double(s.size());
  const double step = double(std::clamp(v.params.pitch, 0.0f, 3.0f)) * v.clip->sampleRate / rate;
  for (int i = 0; i < frames; ++i) {
    if (v.position >= length) {
      if (!v.params.loop) {
        v.active = false;  // the clip stays until the slot is reused or stopped
        return;
      }
      v.position = std::fmod(v.position, length);
    }
    size_t a = size_t(v.position);
    size_t b = a + 1 < s.size() ? a + 1 : (v.params.loop ? 0 : a);
    float frac = float(v.position - double(a));
    float sample = s[a] + (s[b] - s[a]) * frac;
    v.gainL += std::clamp(v.targetL - v.gainL, -rampStep, rampStep);
    v.gainR += std::clamp(v.targetR - v.gainR, -rampStep, rampStep);
    out[2 * i] += sample * v.gainL;
    out[2 * i + 1] += sample * v.gainR;
    v.position += step;
  }
}

void Mixer::Render(float* out, int frames) {
  std::fill(out, out + 2 * size_t(std::max(frames, 0)), 0.0f);
  // The master level glides only while something is being heard (a jump would click); after
  // silence it takes its new value at once, so a sound that starts after a volume change (a new
  // device, the settings screen) starts at that level.
  if (!heardLastBlock) masterNow = masterGain;
  heardLastBlock = false;
  if (paused || frames <= 0) return;
  for (Voice& v : voices) {
    if (v.active && !v.paused) {
      MixVoice(v, out, frames);
      heardLastBlock = true;
    }
  }
  for (int i = 0; i < frames; ++i) {
    masterNow += std::clamp(masterGain - masterNow, -rampStep, rampStep);
    for (int c = 0; c < 2; ++c) {
      float& x = out[2 * i + c];
      x = std::clamp(x * masterNow, -1.0f, 1.0f);
    }
  }
}

}  // namespace engine
