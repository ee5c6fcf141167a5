#pragma once
// The ears of the game: spatial sources are heard from the enabled listener (the player's
// camera carries one); without one, from the camera that draws the world.
//
// The game's own volume and pause live here too, for every source at once: the pause panel
// keeps the volume, sets it to 0 together with the time scale and restores both afterwards.
// (The player's volume setting of the desktop is SetMasterVolume in AudioBackend.h; the two
// multiply.) A new world starts at volume 1, not paused.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <vector>

namespace engine {

template <class T>
class TypeBuilder;
class World;

class AudioListener : public Component {
 public:
  static void Bind(TypeBuilder<AudioListener>& t);

  void OnEnable() override;
  void OnDisable() override;

  // The listener of `world` that hears now (the first enabled), or null.
  static AudioListener* Active(const World& world);

  // The game's volume for every source, 0..1.
  static float Volume();
  static void SetVolume(float volume);
  // Holds every sound (on top of a time scale of 0, which holds them as well).
  static bool Paused();
  static void SetPaused(bool paused);
  // Back to volume 1, not paused.
  static void ResetGlobals();
};

// Where sound is heard from this frame.
struct ListenerPose {
  bool present = false;  // no listener and no camera: nothing is spatial, all sounds centred
  Vec3 position{0};
  Quat rotation{1, 0, 0, 0};
};
ListenerPose CurrentListenerPose(const World& world);

}  // namespace engine
