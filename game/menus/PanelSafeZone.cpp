/*
 * Writes the prompt's four texts once in Start and answers its buttons: RateIt opens the store
 * page and CloseRate destroys the panel. Bind has the labels and the panel looked up by object
 * name.
 */
#include "game/menus/PanelSafeZone.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/core/VariblesGlobalText.h"
#include "game/menus/StorePage.h"

namespace game {

void PanelSafeZone::Bind(engine::TypeBuilder<PanelSafeZone>& t) {
  t.Method("RateIt", &PanelSafeZone::RateIt)
      .Method("CloseRate", &PanelSafeZone::CloseRate)
      .FindsObject("TextRateSafe", &PanelSafeZone::TextRateSafe)
      .FindsObject("TextCloseBtn", &PanelSafeZone::TextCloseBtn)
      .FindsObject("TextRateSafe2", &PanelSafeZone::TextRateSafe2)
      .FindsObject("TextRateZone68", &PanelSafeZone::TextRateZone68)
      .FindsObject(kName, &PanelSafeZone::panel);
}

void PanelSafeZone::Start() {
  auto show = [](engine::Ref<engine::Text>& label, const std::string& text) {
    // A label that is not there is skipped, and the others are still filled.
    if (label) label->text = text;
  };
  show(TextRateSafe, VariblesGlobalText::Text34);
  show(TextCloseBtn, VariblesGlobalText::Text32);
  show(TextRateSafe2, VariblesGlobalText::Text35);
  show(TextRateZone68, VariblesGlobalText::Text33);
}

// The prompt stays open behind this; only CloseRate removes it.
void PanelSafeZone::RateIt() { OpenStorePage(); }

void PanelSafeZone::CloseRate() {
  if (panel) GetWorld().Destroy(panel.Get());
}

}  // namespace game
