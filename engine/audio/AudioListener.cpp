/*
 * Keeps the enabled listeners, the game's volume and its pause flag as a service of the world, and
 * works out where sound is heard from. Listeners join the end of the list in OnEnable and leave it
 * in OnDisable, so the front is the one enabled longest, and the next takes over when it goes. The
 * static volume and pause calls take no world and use CurrentService.
 */
#include "engine/audio/AudioListener.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

struct Globals {
  std::vector<AudioListener*> enabled;
  float volume = 1.0f;
  bool paused = false;
};

Globals& G() { return CurrentService<Globals>(); }
Globals& G(const World& world) { return world.Service<Globals>(); }

}  // namespace

void AudioListener::Bind(TypeBuilder<AudioListener>&) {}

void AudioListener::OnEnable() { G(GetWorld()).enabled.push_back(this); }

void AudioListener::OnDisable() {
  auto& list = G(GetWorld()).enabled;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

AudioListener* AudioListener::Active(const World& world) {
  const auto& enabled = G(world).enabled;
  return enabled.empty() ? nullptr : enabled.front();
}

float AudioListener::Volume() { return G().volume; }

void AudioListener::SetVolume(float volume) {
  // A volume that is not finite counts as full volume, since clamp would let NaN through.
  G().volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}

bool AudioListener::Paused() { return G().paused; }
void AudioListener::SetPaused(bool paused) { G().paused = paused; }

void AudioListener::ResetGlobals() {
  G().volume = 1.0f;
  G().paused = false;
}

ListenerPose CurrentListenerPose(const World& world) {
  ListenerPose pose;
  const Transform* t = nullptr;
  if (AudioListener* l = AudioListener::Active(world)) {
    t = &l->GetTransform();
  } else if (Camera* c = Camera::Drawing(); c && &c->GetWorld() == &world) {
    // The drawing camera stands in only if it belongs to this world; otherwise the pose stays not
    // present.
    t = &c->GetTransform();
  }
  if (t) {
    pose.present = true;
    pose.position = t->Position();
    pose.rotation = t->Rotation();
  }
  return pose;
}

}  // namespace engine
