#include "game/outdoor/HelpSafeZona2.h"

#include "engine/content/TypeRegistry.h"
#include "game/core/SceneLookup.h"

namespace game {

void HelpSafeZona2::Bind(engine::TypeBuilder<HelpSafeZona2>& t) { t.FindsObject("Canvas").UsesResource(kPanel); }

void HelpSafeZona2::OnPlayerEnters() {
  CreatePanel(GetWorld(), kPanel, kPanelName);
  DestroySelf();
}

}  // namespace game
