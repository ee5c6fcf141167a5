/*
 * Switches off the MeshRenderer on the same object once, at Start; without such a component
 * nothing happens.
 */
#include "game/player/NoRender.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void NoRender::Bind(engine::TypeBuilder<NoRender>&) {}

void NoRender::Start() {
  if (auto* renderer = GetGameObject().GetComponent<engine::MeshRenderer>()) renderer->SetEnabled(false);
}

}  // namespace game
