#include "game/outdoor/HintVolume.h"

#include "engine/core/World.h"
#include "game/player/InfoBox.h"

namespace game {

void HintVolume::OnPlayerEnters() {
  ShowMessage(GetWorld(), messages, hint);  // dropped while another message shows; the hint is spent either way
  DestroySelf();
}

}  // namespace game
