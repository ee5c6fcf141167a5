#pragma once
// A one-time hint: the first time the player walks in, the hint shows in the info box and the
// volume is gone. If another message is showing just then, the hint is lost with it.
#include "game/outdoor/PlayerVolume.h"
#include "game/player/InfoBox.h"

#include <string>

namespace game {

class HintVolume : public PlayerVolume {
 public:
  explicit HintVolume(const std::string& hint) : hint(hint) {}

  const std::string& Hint() const { return hint; }

  InfoBoxChannel messages;

 protected:
  void OnPlayerEnters() override;

 private:
  const std::string& hint;  // a slot of the text table, read when shown
};

template <class T>
void BindHintVolume(engine::TypeBuilder<T>& t) {
  BindInfoBox(t, &T::messages);
}

}  // namespace game
