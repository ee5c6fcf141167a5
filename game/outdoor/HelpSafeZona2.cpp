/*
 * Puts the panel under the canvas when the player enters, then destroys its own object so that no
 * later entry opens it again.
 */
#include "game/outdoor/HelpSafeZona2.h"

#include "engine/content/TypeRegistry.h"
#include "game/core/SceneLookup.h"

namespace game {

void HelpSafeZona2::Bind(engine::TypeBuilder<HelpSafeZona2>& t) {
  t.FindsObject("Canvas", &HelpSafeZona2::canvas).UsesResource(kPanel, &HelpSafeZona2::panel);
}

void HelpSafeZona2::OnPlayerEnters() {
  CreatePanel(GetWorld(), panel, kPanelName, canvas.Get());
  DestroySelf();
}

}  // namespace game
