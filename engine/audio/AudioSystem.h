#pragma once
// Runs the audio sources each frame (after Update): advances their clocks by the game time
// that passed, applies volumes, distance and pan from the listener, holds everything while the
// game is paused (time scale 0 or AudioListener::SetPaused), removes finished one-shot sound
// objects, and logs every sound that starts:
//   "sound" {"clip": NAME, "object": OBJECT NAME, "position": [x, y, z]
//            (, "resource": "Sound/doorClose" when the object was made from a sound resource)}
// The entry is written in the frame the sound starts, after the "instantiated" entry of its
// resource.
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/math/Math.h"

#include <string>
#include <vector>

namespace engine {

class AudioSource;
class GameObject;

class AudioSystem : public System {
 public:
  AudioSystem();
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  void AfterUpdate(World& world) override;
  void EndOfFrame(World& world) override;

  // Sources that are active and enabled (they add and remove themselves).
  void Add(AudioSource& source);
  void Remove(AudioSource& source);
  const std::vector<AudioSource*>& Sources() const { return sources; }

  // A source started `clip`; logged at the next flush of this frame.
  void Announce(AudioSource& source, const std::string& clip);

  // How a voice of `source` at `volume` (source volume × one-shot scale) sounds this frame.
  VoiceParams Params(const AudioSource& source, float volume) const;
  // Refreshes the listener's place (the frame does this itself).
  void UpdateListener(const World& world) { listener = CurrentListenerPose(world); }
  // True while every sound is held.
  bool Holding() const { return holding; }

  // Distance fade of a spatial source: 1 up to minDistance, 0 from maxDistance on, falling
  // like minDistance / distance in between.
  static float DistanceGain(float distance, float minDistance, float maxDistance);

 private:
  struct Pending {
    Ref<GameObject> object;
    std::string objectName;
    std::string clip;
    std::string resource;
    Vec3 position{0};
  };
  void OnInstantiated(const std::string& resource, const std::string& name);
  void Flush();

  std::vector<AudioSource*> sources;
  std::vector<Pending> pending;
  ListenerPose listener;
  std::uint64_t backendGeneration = 0;
  bool holding = false;
  int logListener = 0;
};

}  // namespace engine
