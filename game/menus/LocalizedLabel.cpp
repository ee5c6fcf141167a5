/*
 * Writes the text a key stands for into the Text on the same object. Start writes it first; Update
 * compares the generation of the menu texts with the one last applied and writes again when they
 * differ.
 */
#include "game/menus/LocalizedLabel.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/core/MenuTexts.h"
#include "game/core/VariblesGlobalText.h"

namespace game {

void LocalizedLabel::Bind(engine::TypeBuilder<LocalizedLabel>& t) { t.Field("key", &LocalizedLabel::key); }

std::string LocalizedLabel::TextFor(const std::string& key) {
  // Text slots come before menu labels, so a key found in both gives the slot's text.
  if (int slot = VariblesGlobalText::SlotIndex(key); slot >= 0) return VariblesGlobalText::Slot(slot);
  if (const std::string* label = MenuTexts::Find(key)) return *label;
  engine::Log::Once(engine::LogLevel::Warning, "LocalizedLabel:" + key,
                    "LocalizedLabel: \"" + key + "\" is neither a text slot nor a menu label");
  return key;
}

void LocalizedLabel::Start() { Apply(); }

void LocalizedLabel::Update() {
  if (shownGeneration != MenuTexts::Generation()) Apply();
}

void LocalizedLabel::Apply() {
  // Stored before the Text is looked up, so an object without one is not searched again every
  // frame.
  shownGeneration = MenuTexts::Generation();
  auto* text = GetGameObject().GetComponent<engine::Text>();
  if (!text) {
    engine::Log::Once(engine::LogLevel::Warning, "LocalizedLabel:text:" + GetGameObject().Name(),
                      "LocalizedLabel: \"" + GetGameObject().Name() + "\" has no Text");
    return;
  }
  text->text = TextFor(key);
}

}  // namespace game
