/*
 * Picks a text by Number and copies it into the TextMesh on the same object at Start. The copy is
 * made once, so a later change to the text table does not reach the label.
 */
#include "game/player/Pictures.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Light.h"
#include "game/core/VariblesGlobalText.h"

namespace game {

void Pictures::Bind(engine::TypeBuilder<Pictures>& t) { t.Field("Number", &Pictures::Number); }

// Returns the address of the shared string, not a copy, so the caller sees whatever the table
// holds at that moment.
const std::string* Pictures::TextFor(int number) {
  switch (number) {
    case 1: return &VariblesGlobalText::NO_translate1;
    case 2: return &VariblesGlobalText::NO_translate2;
    case 3: return &VariblesGlobalText::Text19;
    case 4: return &VariblesGlobalText::Text36;
    case 5: return &VariblesGlobalText::Text47;
    case 6: return &VariblesGlobalText::Text48;
    case 7: return &VariblesGlobalText::Text52;
    default: return nullptr;
  }
}

void Pictures::Start() {
  auto* label = GetGameObject().GetComponent<engine::TextMesh>();
  const std::string* text = TextFor(Number);
  // A missing label or an unknown number ends here silently; only an empty text is logged.
  if (!label || !text) return;
  if (text->empty()) {
    // The scene has no filled text table: keep the words painted on the sign rather than
    // blanking it.
    engine::Log::Once(engine::LogLevel::Warning, "Pictures empty text table",
                      "Pictures: the text table is empty (no VariblesGlobalText in the scene?); labels keep their own text");
    return;
  }
  label->text = *text;
}

}  // namespace game
