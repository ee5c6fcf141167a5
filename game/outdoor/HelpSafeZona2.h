#pragma once
// Inside the safe corner: the first time the player gets there, the safe-zone panel opens
// ("UI/PanelSafeZone", named "PanelSafeZone", under "Canvas") and the volume is gone.
#include "engine/core/Lookup.h"
#include "game/outdoor/PlayerVolume.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class HelpSafeZona2 : public PlayerVolume {
 public:
  static constexpr const char* kPanel = "UI/PanelSafeZone";
  static constexpr const char* kPanelName = "PanelSafeZone";

  static void Bind(engine::TypeBuilder<HelpSafeZona2>& t);

  engine::Ref<engine::GameObject> canvas;  // "Canvas"
  engine::Prefab panel;

 protected:
  void OnPlayerEnters() override;
};

}  // namespace game
