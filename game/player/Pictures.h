#pragma once
// A world label (a sign, a note, a caption) that shows one of the game's texts in the chosen
// language: `Number` 1 to 7 picks it; any other number leaves the label as it stands, and so
// does a text table that was never filled.
#include "engine/core/Behaviour.h"

#include <string>

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class Pictures : public engine::Behaviour {
 public:
  int Number = 0;  // which text the label shows, 1 to 7

  static void Bind(engine::TypeBuilder<Pictures>& t);

  // The text for `number`, or null when the number names none.
  static const std::string* TextFor(int number);

  void Start() override;
};

}  // namespace game
