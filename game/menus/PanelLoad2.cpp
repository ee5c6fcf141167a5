/*
 * Publishes the continue button's handler by name; a press loads the game-mode scene straight
 * away, without an overlay.
 */
#include "game/menus/PanelLoad2.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/menus/MenuScenes.h"

namespace game {

void PanelLoad2::Bind(engine::TypeBuilder<PanelLoad2>& t) { t.Method("btnContinue", &PanelLoad2::btnContinue); }

void PanelLoad2::btnContinue() { GetWorld().LoadScene(kGameModesScene); }

}  // namespace game
