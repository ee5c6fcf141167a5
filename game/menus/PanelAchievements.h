#pragma once
// The achievements panel of the main menu: four escapes and deeds by name, each with a check
// mark only when earned. It reads the flags once, the first time it shows; they cannot change
// while the menu is open.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

#include <vector>

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class PanelAchievements : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::Text>> labels;        // "TextAchive1".."TextAchive4"
  std::vector<engine::Ref<engine::GameObject>> checks;  // "Acheck1".."Acheck4"

  static void Bind(engine::TypeBuilder<PanelAchievements>& t);

  // Labels "TextAchive1".."TextAchive4": car, bridge, boat, radio (the flags' order); the
  // check marks "Acheck1".."Acheck4" of unearned flags are removed.
  void Start() override;
};

}  // namespace game
