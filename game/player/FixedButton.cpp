#include "game/player/FixedButton.h"

#include "engine/content/TypeRegistry.h"

namespace game {

void FixedButton::Bind(engine::TypeBuilder<FixedButton>& t) { t.Field("Pressed", &FixedButton::Pressed); }

void FixedButton::OnPointerDown(const engine::PointerEventData&) { Pressed = true; }

void FixedButton::OnPointerUp(const engine::PointerEventData&) { Pressed = false; }

// A button switched off while held would otherwise stay held for good.
void FixedButton::OnDisable() { Pressed = false; }

}  // namespace game
