/*
 * Compares the tag of whatever enters with the one the subclass names, and calls OnEnters only on
 * a match.
 */
#include "game/outdoor/TagVolume.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void TagVolume::Start() {
  if (auto* mesh = GetGameObject().GetComponent<engine::MeshRenderer>()) mesh->SetEnabled(false);
}

void TagVolume::OnTriggerEnter(engine::Collider& other) {
  if (other.GetGameObject().CompareTag(Tag())) OnEnters();
}

void TagVolume::DestroySelf() {
  // A second call before the object is gone does nothing, so subclasses may call it freely.
  if (!GetGameObject().IsDestroyPending()) GetWorld().Destroy(&GetGameObject());
}

}  // namespace game
