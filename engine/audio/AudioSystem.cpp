/*
 * Steps the registered audio sources once a frame and logs the sounds they start. A starting sound
 * is queued by Announce, gets its resource name if a matching "instantiated" entry arrives while
 * it waits, and is written out by the next Flush. AfterUpdate flushes, settles the pause state and
 * listener pose, restarts voices if the backend was replaced, then advances the sources. Params
 * reads the stored listener pose, so that must be refreshed before gains and pans are worked out.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioSystem::AudioSystem() : backendGeneration(AudioBackendGeneration()) {
  AudioListener::ResetGlobals();
  // A sound resource starts playing while it is being instantiated, before the world logs
  // which resource it was; the "instantiated" entry tells us.
  logListener = EventLog::AddListener([this](const EventLog::Entry& e) {
    if (e.event != "instantiated" || pending.empty()) return;
    auto resource = e.fields.find("resource");
    auto name = e.fields.find("name");
    if (resource == e.fields.end() || name == e.fields.end() || !resource->is_string() ||
        !name->is_string()) {
      return;
    }
    OnInstantiated(resource->get<std::string>(), name->get<std::string>());
  });
}

// The log callback captures this, so it must be unregistered before the object goes away.
AudioSystem::~AudioSystem() { EventLog::RemoveListener(logListener); }

void AudioSystem::Add(AudioSource& source) {
  if (std::find(sources.begin(), sources.end(), &source) == sources.end()) sources.push_back(&source);
}

void AudioSystem::Remove(AudioSource& source) {
  sources.erase(std::remove(sources.begin(), sources.end(), &source), sources.end());
}

void AudioSystem::Announce(AudioSource& source, const std::string& clip) {
  GameObject& obj = source.GetGameObject();
  // Name and position are copied because the Ref may be empty by the time Flush writes the entry.
  pending.push_back({Ref<GameObject>(&obj), obj.Name(), clip, "", obj.transform.Position()});
}

void AudioSystem::OnInstantiated(const std::string& resource, const std::string& name) {
  for (Pending& p : pending) {
    GameObject* obj = p.object.Get();
    // The first matching entry wins; a later one cannot replace a resource already set.
    if (!obj || !p.resource.empty()) continue;
    // The source is on the instance's root or somewhere below it.
    for (Transform* t = &obj->transform; t; t = t->Parent()) {
      if (t->GetGameObject().Name() == name) {
        p.resource = resource;
        break;
      }
    }
  }
}

void AudioSystem::Flush() {
  if (pending.empty()) return;
  // The queue is emptied before anything is recorded, so a sound announced meanwhile waits for the
  // next flush.
  auto entries = std::move(pending);
  pending.clear();
  for (Pending& p : entries) {
    // Read the place now: a caller may move a fresh sound object right after creating it.
    Vec3 at = p.object ? p.object->transform.Position() : p.position;
    nlohmann::json fields = {{"clip", p.clip},
                             {"object", p.objectName},
                             {"position", {at.x, at.y, at.z}}};
    if (!p.resource.empty()) fields["resource"] = p.resource;
    EventLog::Record("sound", std::move(fields));
  }
}

float AudioSystem::DistanceGain(float distance, float minDistance, float maxDistance) {
  float lo = std::max(minDistance, 0.01f);
  // With hi equal to lo, one of the two returns below is taken, so 1 - floor is never zero in the
  // division.
  float hi = std::max(maxDistance, lo);
  if (distance <= lo) return 1.0f;
  if (distance >= hi) return 0.0f;
  float floor = lo / hi;
  // Subtracting floor makes the curve reach exactly 0 at hi: with lo 1, hi 10 and distance 2 it
  // gives (0.5 - 0.1) / 0.9 = 0.44.
  return std::clamp((lo / distance - floor) / (1.0f - floor), 0.0f, 1.0f);
}

VoiceParams AudioSystem::Params(const AudioSource& source, float volume) const {
  VoiceParams p;
  p.pitch = std::clamp(source.pitch, 0.0f, 3.0f);
  p.loop = false;
  float gain = std::clamp(volume, 0.0f, 1.0f) * AudioListener::Volume();
  if (source.spatial && listener.present) {
    Vec3 offset = source.GetTransform().Position() - listener.position;
    float distance = Length(offset);
    gain *= DistanceGain(distance, source.minDistance, source.maxDistance);
    if (distance > 1e-3f) {
      Vec3 local = glm::inverse(listener.rotation) * offset / distance;
      // Close sounds are heard from both sides; behind the listener a little softer.
      float nearness = std::clamp(distance, 0.0f, 1.0f);
      p.pan = std::clamp(local.x, -1.0f, 1.0f) * 0.85f * nearness;
      // Directly behind at distance 1 or more this leaves 0.75 of the gain.
      gain *= 1.0f - 0.25f * std::max(0.0f, -local.z) * nearness;
    }
  }
  p.gain = gain;
  return p;
}

void AudioSystem::AfterUpdate(World& world) {
  Flush();
  AudioBackend& backend = CurrentAudioBackend();
  bool moved = backendGeneration != AudioBackendGeneration();
  bool hold = world.time.timeScale <= 0.0f || AudioListener::Paused();
  // A new backend has not been told the pause state, so it is sent even when unchanged.
  if (moved || hold != holding) backend.SetPaused(hold);
  holding = hold;
  UpdateListener(world);
  if (moved) {
    backendGeneration = AudioBackendGeneration();
    for (AudioSource* s : std::vector<AudioSource*>(sources)) s->RestartVoices(*this);
  }
  // Held sounds keep their place, in the game's clock as in the device.
  const double seconds = hold ? 0.0 : world.time.deltaTime();
  // Iterates over a copy, since sources may add or remove themselves during the calls.
  for (AudioSource* s : std::vector<AudioSource*>(sources)) {
    s->Advance(*this, seconds);
    if (s->destroyWhenDone && s->Finished() && !s->GetGameObject().IsDestroyPending()) {
      world.Destroy(&s->GetGameObject());
    }
  }
}

// Catches sounds started after AfterUpdate's flush, keeping their entries in the same frame.
void AudioSystem::EndOfFrame(World&) { Flush(); }

}  // namespace engine
