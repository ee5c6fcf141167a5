#pragma once
// The drop button: asks the interaction controller to put the held item down.
#include "engine/core/Behaviour.h"
#include "engine/core/Lookup.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class IcoDropDown : public engine::Behaviour {
 public:
  static constexpr const char* kPutDownSound = "Sound/SoundPut";

  engine::Prefab putDownSound;

  static void Bind(engine::TypeBuilder<IcoDropDown>& t);

  // Button: empties the hand and requests the drop, with the put-down sound.
  void ClickIco();
};

}  // namespace game
