#pragma once
// The progress file: the touch-look sensitivity, the furthest ending reached and four
// achievement flags, kept as one small JSON object in the save storage under the root
// "save.txt" (the file "<data>/saves/save.txt.json"). A SaveLoadG object loads it when it
// starts (or writes the defaults on a first launch); every change of a stored value is followed
// by SaveLoadG::SaveData().
//
// Nothing here reaches the player: a progress file that cannot be read or written leaves the
// values in memory.
#include "engine/core/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class SaveLoadG : public engine::Behaviour {
 public:
  static constexpr const char* kRoot = "save.txt";

  static void Bind(engine::TypeBuilder<SaveLoadG>& t);

  // Loads the file if there is one, else writes the current (default) values.
  void Start() override;

  // Writes the six values over the file. Members of the file that the game does not know are
  // kept, in their place, before the six.
  static void SaveData();
  // Reads the six values into the game state in order, then saves. A member that is missing or
  // not a number stops the load there, without the save.
  static void LoadData();
};

}  // namespace game
