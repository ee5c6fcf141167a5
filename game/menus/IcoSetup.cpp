/*
 * Opens the settings panel under the canvas on request and keeps a reference to it, which blocks
 * further requests while it is set.
 */
#include "game/menus/IcoSetup.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/core/SceneLookup.h"

namespace game {

void IcoSetup::Bind(engine::TypeBuilder<IcoSetup>& t) {
  t.Method("ShowSetup", &IcoSetup::ShowSetup)
      .FindsObject("Canvas", &IcoSetup::canvas)
      .UsesResource(kResource, &IcoSetup::panelResource);
}

void IcoSetup::ShowSetup() {
  if (opened) return;
  opened = CreatePanel(GetWorld(), panelResource, kName, canvas.Get());
}

}  // namespace game
