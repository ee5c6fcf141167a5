#include "engine/core/Component.h"

#include "engine/core/TypeInfo.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Transform& Component::GetTransform() const { return owner->transform; }
World& Component::GetWorld() const { return owner->GetWorld(); }

bool Component::IsActiveAndEnabled() const {
  return enabled && !destroyPending && owner->ActiveInHierarchy();
}

std::string Component::TypeName() const { return typeInfo ? typeInfo->name : "?"; }

void Component::SetEnabled(bool value) {
  if (enabled == value) return;
  enabled = value;
  if (owner->inBatch || !owner->ActiveInHierarchy()) return;
  if (value && !enabledNotified) {
    enabledNotified = true;
    OnEnable();
    if (auto* b = dynamic_cast<Behaviour*>(this); b && !b->Started()) owner->GetWorld().QueueStart(*b);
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
