#pragma once
// The progress file: the touch-look sensitivity, the furthest ending reached and four
// achievement flags, kept as one small JSON object in the save storage under the root
// "save.txt" (the file "<data>/saves/save.txt.json"). A SaveLoadG object loads it when it
// starts (or writes the defaults on a first launch); every change of a stored value is followed
// by SaveLoadG::SaveData().
//
// Nothing here reaches the player, and no file can cost him progress: a damaged file (not JSON,
// nested too deep, too large) is kept aside as "save.txt.json.bad" before a fresh one is
// written; a member the game cannot use is skipped and the file is copied to ".bad" before the
// next save replaces it; a file that cannot be read, or not be moved aside, is never written
// over. The values then stay in memory.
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
  // Reads the six values into the game state in order, then saves. A missing member stops the
  // load there, without the save; one of the wrong type or with an impossible value (a
  // sensitivity that is not a positive finite number) is skipped with a log line. `Level` and
  // the achievements are only raised: the larger of memory and the file is kept.
  static void LoadData();
};

}  // namespace game
