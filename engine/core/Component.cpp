/*
 * Gives component classes their numbers, reaches the world and transform through the owner, and
 * turns changes of the enabled flag into OnEnable and OnDisable calls. Everything but the
 * numbering and TypeName goes through the owner, so the component must already be attached to an
 * object.
 */
#include "engine/core/Component.h"

#include "engine/core/TypeInfo.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <mutex>
#include <unordered_map>

namespace engine {

int ComponentClassNumber(std::type_index type) {
  static std::mutex guard;
  static std::unordered_map<std::type_index, int> numbers;
  std::lock_guard<std::mutex> lock(guard);
  // The size is read before the insertion, so the first type gets 0 and the second 1; a type
  // already present keeps its number.
  return numbers.emplace(type, int(numbers.size())).first->second;
}

Transform& Component::GetTransform() const { return owner->transform; }
World& Component::GetWorld() const { return owner->GetWorld(); }

std::string Component::TypeName() const { return typeInfo ? typeInfo->name : "?"; }

void Component::SetEnabled(bool value) {
  if (enabled == value) return;
  enabled = value;
  // Only the flag changes here; GameObject::NotifyEnableState compares it with enabledNotified
  // when the object's state is next announced.
  if (owner->inBatch || !owner->ActiveInHierarchy()) return;
  if (value && !enabledNotified) {
    enabledNotified = true;
    OnEnable();
    if (auto* b = ComponentAs<Behaviour>(this); b && !b->Started()) owner->GetWorld().QueueStart(*b);
  } else if (!value && enabledNotified) {
    enabledNotified = false;
    OnDisable();
  }
}

void Behaviour::Invoke(float delaySeconds, std::function<void()> action) {
  GetWorld().Invoke(this, delaySeconds, std::move(action));
}

void Behaviour::StartCoroutine(Coroutine coroutine) {
  GetWorld().StartCoroutine(this, std::move(coroutine));
}

void Behaviour::StopAllCoroutines() { GetWorld().StopCoroutines(this); }

}  // namespace engine
