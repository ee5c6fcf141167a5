/*
 * Ends hiding in one call: clears the PlayerHide flag, switches off the camera in Cam if one is
 * set, and destroys its own object.
 */
#include "game/player/ShowMe.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/core/VariblesGlobal.h"

namespace game {

void ShowMe::Bind(engine::TypeBuilder<ShowMe>& t) {
  t.Field("Cam", &ShowMe::Cam).Method("ShowMePls", &ShowMe::ShowMePls);
}

void ShowMe::ShowMePls() {
  VariblesGlobal::PlayerHide = 0;
  if (engine::Camera* cam = Cam.Get()) cam->SetEnabled(false);
  GetWorld().Destroy(&GetGameObject());
}

}  // namespace game
