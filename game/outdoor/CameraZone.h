#pragma once
// A stretch of ground a surveillance camera watches. While grandpa stands at his post by the
// monitors and the camera works, the player walking in shows the camera icon (once: it is not
// made twice) and raises the alarm: grandpa heads for where the player is. The zone stays:
// every new entry raises it again; standing in it does not.
#include "engine/core/Lookup.h"
#include "game/outdoor/PlayerVolume.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class CameraZone : public PlayerVolume {
 public:
  static constexpr const char* kIcon = "UI/IcoCamera";
  static constexpr const char* kIconName = "IcoCamera";

  engine::Ref<engine::GameObject> canvas;  // "Canvas"
  engine::Prefab icon;

 protected:
  void OnPlayerEnters() override;
  // The camera watching this zone still has its power.
  virtual bool CameraWorks() const = 0;
};

template <class T>
void BindCameraZone(engine::TypeBuilder<T>& t) {
  t.FindsObject("Canvas", static_cast<engine::Ref<engine::GameObject> T::*>(&T::canvas))
      .UsesResource(CameraZone::kIcon, static_cast<engine::Prefab T::*>(&T::icon));
}

}  // namespace game
