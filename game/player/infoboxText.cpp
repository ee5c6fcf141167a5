/*
 * Copies the waiting message into the label once at start, then counts frame time down until it
 * destroys its own object.
 */
#include "game/player/infoboxText.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/core/VariblesGlobal.h"

namespace game {

void infoboxText::Bind(engine::TypeBuilder<infoboxText>& t) {
  t.Field("TimeLeft", &infoboxText::TimeLeft).FindsObject(kLabel, &infoboxText::label);
}

void infoboxText::Start() {
  // Read only here, so a message stored later does not change this panel's label.
  if (label) label->text = VariblesGlobal::infoboxText;
}

void infoboxText::Update() {
  TimeLeft -= GetWorld().time.deltaTime();
  const bool caught = VariblesGlobal::tCanvasBlood == 1;
  if (TimeLeft <= 0 || caught) GetWorld().Destroy(&GetGameObject());
}

}  // namespace game
