/*
 * Hides the volume's own mesh at start, if it has one, and passes on to OnPlayerEnters only those
 * trigger entries whose object carries kPlayerTag.
 */
#include "game/outdoor/PlayerVolume.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void PlayerVolume::Start() {
  if (auto* mesh = GetGameObject().GetComponent<engine::MeshRenderer>()) mesh->SetEnabled(false);
}

void PlayerVolume::OnTriggerEnter(engine::Collider& other) {
  if (other.GetGameObject().CompareTag(kPlayerTag)) OnPlayerEnters();
}

void PlayerVolume::DestroySelf() { GetWorld().Destroy(&GetGameObject()); }

}  // namespace game
