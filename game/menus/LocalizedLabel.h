#pragma once
// Shows a text of the current language in the Text on its object: `key` names a slot of the
// text table ("Text25", "NO_translate1") or one of the menus' own labels ("Achievements"). It
// writes the text as it starts, and again whenever the tables are filled anew (the language was
// changed in the settings), so a scene's labels are data rather than code.
#include "engine/core/Behaviour.h"

#include <string>

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class LocalizedLabel : public engine::Behaviour {
 public:
  std::string key;  // a text-table slot or a menu label name

  static void Bind(engine::TypeBuilder<LocalizedLabel>& t);

  void Start() override;
  void Update() override;

  // The text `key` stands for now: the slot's or label's text; the key itself (and a log
  // line, once) when it is neither, so a wrong key shows on screen.
  static std::string TextFor(const std::string& key);

 private:
  void Apply();
  int shownGeneration = -1;
};

}  // namespace game
