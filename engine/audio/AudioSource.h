#pragma once
// A sound emitter on an object. It plays one clip (looped or not) and any number of one-shot
// clips over it. Playback runs on the game clock: a time scale of 0 holds every source where
// it is, and they go on when time runs again.
//
// A sound resource ("Sound/doorClose", ...) is a prefab whose AudioSource has playOnAwake and
// destroyWhenDone: it plays once when instantiated and its object removes itself after the
// clip has played.
//
// In content: {"type": "AudioSource", "clip": "grannySteps", "loop": true, "volume": 0,
//              "spatial": true, "minDistance": 2, "maxDistance": 25}
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClipName.h"
#include "engine/core/Component.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

template <class T>
class TypeBuilder;
class AudioSystem;

class AudioSource : public Component {
 public:
  AudioClipName clip;          // the clip Play() plays
  float volume = 1.0f;         // 0..1; may change while playing (a walking figure's steps)
  float pitch = 1.0f;          // playback rate 0..3; also speeds the clip's clock
  bool loop = false;
  bool playOnAwake = true;     // play when the object becomes active
  bool spatial = false;        // fade with the distance to the listener and pan to its side
  float minDistance = 1.0f;    // spatial: full volume up to here, metres
  float maxDistance = 30.0f;   // spatial: silent from here on
  bool destroyWhenDone = false;  // remove the object once everything it played has ended

  static void Bind(TypeBuilder<AudioSource>& t);

  void OnEnable() override;
  void OnDisable() override;

  // Plays `clip` from its start (again, when it already plays). Ignored, with a warning, while
  // the source is inactive or disabled.
  void Play();
  // Ends the clip and every one-shot.
  void Stop();
  // Holds the clip and the one-shots where they are; UnPause (or Play) goes on.
  void Pause();
  void UnPause();
  // Plays `clipName` once over whatever plays, at volume × volumeScale.
  void PlayOneShot(const AudioClipName& clipName, float volumeScale = 1.0f);

  // Something (the clip or a one-shot) plays and is not paused.
  bool IsPlaying() const;
  bool IsPaused() const { return paused; }
  // Seconds into the clip (0 when it does not play). Setting it jumps there.
  float PlaybackTime() const;
  void SetPlaybackTime(float seconds);
  // Length of `clip` in seconds (0 when it has none or its recipe is unusable).
  float ClipLength() const;

  // Called by the audio system once per frame with the game time that passed.
  void Advance(AudioSystem& system, double seconds);
  // Called by the audio system when the backend changed: starts the voices again there.
  void RestartVoices(AudioSystem& system);
  // Played something and nothing is left playing (or paused).
  bool Finished() const;

 private:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    double position = 0;      // seconds into the clip
    float volumeScale = 1.0f;
    VoiceId id = kNoVoice;
    std::uint64_t backend = 0;  // the backend generation the voice was started on
  };

  std::shared_ptr<const AudioClip> LoadClip(const std::string& name) const;
  // A voice of `clipName` at the start of its clip, logged as a sound that starts; none when
  // the clip cannot be had.
  std::optional<Voice> NewVoice(const std::string& clipName, float volumeScale);
  VoiceParams ParamsFor(const Voice& voice, AudioSystem* system) const;
  // Talk to the backend about one voice; a voice of a backend that was replaced is left alone.
  void Begin(Voice& voice, AudioSystem* system);
  void End(Voice& voice);
  void HoldVoice(Voice& voice, bool hold);
  void StopAll();
  AudioSystem* System() const;

  std::optional<Voice> main;
  std::vector<Voice> oneShots;
  bool paused = false;
  bool everPlayed = false;
};

}  // namespace engine
