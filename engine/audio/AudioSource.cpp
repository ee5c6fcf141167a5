/*
 * Plays a main clip and overlapping one-shots by keeping a clock for each voice and mirroring it
 * to the audio backend. NewVoice loads the clip and reports the sound, Begin starts it on the
 * backend at its stored position, Advance moves that position by game time and ends what has run
 * out. Each voice stores its backend generation, so an id from a replaced backend is not used on
 * the new one; RestartVoices starts such voices again there. One paused flag covers the main clip
 * and the one-shots.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClipCache.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/Content.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace engine {

void AudioSource::Bind(TypeBuilder<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume, {.min = 0, .max = 1})
      .Field("pitch", &AudioSource::pitch, {.min = 0, .max = 3})
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("spatial", &AudioSource::spatial)
      .Field("minDistance", &AudioSource::minDistance, {.min = 0, .unit = "m"})
      .Field("maxDistance", &AudioSource::maxDistance, {.min = 0, .unit = "m"})
      .Field("destroyWhenDone", &AudioSource::destroyWhenDone)
      .Property("time", &AudioSource::PlaybackTime, &AudioSource::SetPlaybackTime)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop)
      .Method("Pause", &AudioSource::Pause)
      .Method("UnPause", &AudioSource::UnPause);
}

AudioSystem* AudioSource::System() const { return GetWorld().GetSystem<AudioSystem>(); }

void AudioSource::OnEnable() {
  if (AudioSystem* s = System()) s->Add(*this);
  if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::OnDisable() {
  // A source on an object switched off falls silent, as it would in any player's ears.
  StopAll();
  // A pause does not outlast being disabled: enabled again, the source starts unpaused.
  paused = false;
  if (AudioSystem* s = System()) s->Remove(*this);
}

std::shared_ptr<const AudioClip> AudioSource::LoadClip(const std::string& name) const {
  Content* content = GetWorld().GetContent();
  if (!content) {
    Log::Once(LogLevel::Error, "audio-no-content", "sound clip \"" + name + "\": no content is loaded");
    return nullptr;
  }
  return AudioClipCache::Get(content->Root(), name, CurrentAudioBackend().SampleRate());
}

VoiceParams AudioSource::ParamsFor(const Voice& voice, AudioSystem* system) const {
  float level = volume * voice.volumeScale;
  VoiceParams p;
  if (system) {
    p = system->Params(*this, level);
  } else {
    // Without an audio system there is no distance or panning. A volume of 0.5 with a scale of 3
    // gives 1.5, clamped to 1 before the game's volume is applied.
    p.gain = std::clamp(level, 0.0f, 1.0f) * AudioListener::Volume();
    p.pitch = std::clamp(pitch, 0.0f, 3.0f);
  }
  // Only the main voice may loop. It is recognised by its address, so callers must pass the stored
  // voice, not a copy.
  p.loop = main && &voice == &*main && loop;
  return p;
}

std::optional<AudioSource::Voice> AudioSource::NewVoice(const std::string& clipName,
                                                        float volumeScale) {
  // Set before the load, so a source whose clip cannot be had still counts as Finished.
  everPlayed = true;
  auto clipData = LoadClip(clipName);
  if (!clipData) return std::nullopt;
  Voice v;
  v.clip = clipData;
  v.volumeScale = volumeScale;
  AudioSystem* system = System();
  if (system) {
    system->Announce(*this, clipName);
  } else {
    Vec3 p = GetTransform().Position();
    EventLog::Record("sound", {{"clip", clipName},
                               {"object", GetGameObject().Name()},
                               {"position", {p.x, p.y, p.z}}});
  }
  return v;
}

void AudioSource::Begin(Voice& v, AudioSystem* system) {
  AudioBackend& backend = CurrentAudioBackend();
  v.backend = AudioBackendGeneration();
  v.id = backend.StartVoice(v.clip, v.position, ParamsFor(v, system));
  // A one-shot played during a pause, or a voice restarted in one, has to be held as soon as it
  // starts.
  if (paused) backend.SetVoicePaused(v.id, true);
}

void AudioSource::End(Voice& v) {
  // An id of an older generation could belong to a different voice on the present backend, so then
  // only the local id is cleared.
  if (v.backend == AudioBackendGeneration()) CurrentAudioBackend().StopVoice(v.id);
  v.id = kNoVoice;
}

void AudioSource::HoldVoice(Voice& v, bool hold) {
  if (v.backend == AudioBackendGeneration()) CurrentAudioBackend().SetVoicePaused(v.id, hold);
}

void AudioSource::Play() {
  if (!IsActiveAndEnabled()) {
    Log::Once(LogLevel::Warning, "audio-inactive:" + GetGameObject().Name(),
              "AudioSource on \"" + GetGameObject().Name() + "\": Play while inactive is ignored");
    return;
  }
  if (main) {
    End(*main);
    main.reset();
  }
  // The flag is cleared before Begin, which would otherwise start the new voice held; the
  // one-shots held by the same pause go on too.
  if (paused) {
    paused = false;
    for (Voice& v : oneShots) HoldVoice(v, false);
  }
  main = NewVoice(clip.name, 1.0f);
  if (main) Begin(*main, System());
}

void AudioSource::PlayOneShot(const AudioClipName& clipName, float volumeScale) {
  if (!IsActiveAndEnabled()) {
    Log::Once(LogLevel::Warning, "audio-inactive:" + GetGameObject().Name(),
              "AudioSource on \"" + GetGameObject().Name() + "\": PlayOneShot while inactive is ignored");
    return;
  }
  auto v = NewVoice(clipName.name, std::max(volumeScale, 0.0f));
  if (!v) return;
  // Stored before Begin, which writes the id and generation into the voice it is given; the local
  // copy would lose them.
  oneShots.push_back(*v);
  Begin(oneShots.back(), System());
}

// Leaves the paused flag alone; its callers, OnDisable and Stop, clear it themselves.
void AudioSource::StopAll() {
  if (main) End(*main);
  for (Voice& v : oneShots) End(v);
  main.reset();
  oneShots.clear();
}

void AudioSource::Stop() {
  StopAll();
  paused = false;
}

void AudioSource::Pause() {
  if (paused) return;
  paused = true;
  if (main) HoldVoice(*main, true);
  for (Voice& v : oneShots) HoldVoice(v, true);
}

void AudioSource::UnPause() {
  if (!paused) return;
  paused = false;
  if (main) HoldVoice(*main, false);
  for (Voice& v : oneShots) HoldVoice(v, false);
}

bool AudioSource::IsPlaying() const { return !paused && (main || !oneShots.empty()); }

// A paused source is neither playing nor finished, even with no voices left, and one that was
// never played is not finished either.
bool AudioSource::Finished() const { return everPlayed && !paused && !main && oneShots.empty(); }

float AudioSource::PlaybackTime() const { return main ? float(main->position) : 0.0f; }

void AudioSource::SetPlaybackTime(float seconds) {
  if (!main || !std::isfinite(seconds)) return;
  // A running voice has no seek call, so a jump ends it and starts it again at the new offset,
  // without announcing a new sound. On a 2 s clip, 5 becomes 2, and the next unpaused Advance ends
  // or wraps it.
  End(*main);
  main->position = std::clamp(double(seconds), 0.0, double(main->clip->Length()));
  Begin(*main, System());
}

float AudioSource::ClipLength() const {
  // Goes through the cache, so the first call may render the recipe.
  auto c = LoadClip(clip.name);
  return c ? c->Length() : 0.0f;
}

void AudioSource::Advance(AudioSystem& system, double seconds) {
  if (paused || (!main && oneShots.empty())) return;
  // Pitch scales the clock like the playback rate: 0.02 s at pitch 1.5 moves a voice 0.03 s. At
  // pitch 0 it stays where it is.
  const double step = seconds * std::clamp(double(pitch), 0.0, 3.0);
  auto update = [&](Voice& v) {
    // Volume, pitch and distance may change during play, so the parameters are sent on each
    // advance. A voice of a replaced backend still keeps time but sends nothing.
    if (v.backend == AudioBackendGeneration()) CurrentAudioBackend().SetVoice(v.id, ParamsFor(v, &system));
  };
  if (main) {
    main->position += step;
    const double length = main->clip->Length();
    if (main->position >= length) {
      // The remainder keeps loops in time: 2.1 s into a 2 s clip becomes 0.1. A clip of length 0
      // ends instead, as fmod by 0 gives NaN.
      if (loop && length > 0) {
        main->position = std::fmod(main->position, length);
      } else {
        End(*main);
        main.reset();
      }
    }
    if (main) update(*main);
  }
  for (auto it = oneShots.begin(); it != oneShots.end();) {
    it->position += step;
    if (it->position >= it->clip->Length()) {
      End(*it);
      it = oneShots.erase(it);
    } else {
      update(*it);
      ++it;
    }
  }
}

void AudioSource::RestartVoices(AudioSystem& system) {
  auto restart = [&](Voice& v) {
    if (v.backend == AudioBackendGeneration()) return;  // started on the new backend already
    // The new backend may want another sample rate; the clip's length stays the same.
    if (auto again = LoadClip(v.clip->name)) v.clip = again;
    // Begin uses the stored position, so a voice 1.5 s in goes on from there. If the clip could
    // not be loaded again, the one it already holds is used.
    Begin(v, &system);
  };
  if (main) restart(*main);
  for (Voice& v : oneShots) restart(v);
}

// --- AudioClipName as a field ----------------------------------------------------------------

bool FieldCodec<AudioClipName>::ReadPlain(const nlohmann::json& j, AudioClipName& v, std::string& err) {
  if (j.is_null()) {
    v.name.clear();
    return true;
  }
  // The comma operator fills err and then returns false; v is left unchanged on failure.
  if (!j.is_string()) return err = "expected a sound clip name", false;
  std::string name = j.get<std::string>();
  if (!name.empty() && !AudioClipCache::IsClipName(name)) {
    return err = "\"" + name + "\" is not a sound clip name (a recipe in sounds/, without \".json\")", false;
  }
  v.name = std::move(name);
  return true;
}

bool FieldCodec<AudioClipName>::Read(const nlohmann::json& j, AudioClipName& v, LoadContext& ctx,
                                     std::string& err) {
  if (!ReadPlain(j, v, err)) return false;
  if (v.name.empty()) return true;
  Content* content = ctx.world.GetContent();
  // With no content there is no folder to check against, so the name is accepted as it is.
  if (!content) return true;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(AudioClipCache::RecipeFile(content->Root(), v.name), ec)) {
    return err = "no sound recipe sounds/" + v.name + ".json", false;
  }
  return true;
}

}  // namespace engine
