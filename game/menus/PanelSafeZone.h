#pragma once
// The safe-zone prompt: while the player rests where the old couple cannot follow, it asks
// whether he likes the game. "Yes" sends him to the store page to rate it; "no" and "close"
// just close the prompt.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class PanelSafeZone : public engine::Behaviour {
 public:
  static constexpr const char* kName = "PanelSafeZone";

  engine::Ref<engine::Text> TextRateSafe;    // "yes, I liked it"
  engine::Ref<engine::Text> TextRateSafe2;   // "did not like"
  engine::Ref<engine::Text> TextCloseBtn;    // "close"
  engine::Ref<engine::Text> TextRateZone68;  // the question
  engine::Ref<engine::GameObject> panel;     // the scene object "PanelSafeZone"

  static void Bind(engine::TypeBuilder<PanelSafeZone>& t);

  // Sets the question, the two answers and the close label in the current language.
  void Start() override;

  // Opens the game's store page.
  void RateIt();
  // Removes the prompt (the scene object "PanelSafeZone").
  void CloseRate();
};

}  // namespace game
