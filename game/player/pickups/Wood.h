#pragma once
// The board nailed in place: only the saw cuts it. Cutting removes it and brings out the loose
// board "gm_wood" (hidden until then), which is taken on its own.
#include "game/player/pickups/PickUp.h"

namespace game {

class Wood : public PickUp {
 public:
  static constexpr const char* kLooseBoard = "gm_wood";
  static constexpr const char* kTool = "Saw";

  Wood();
  static void Bind(engine::TypeBuilder<Wood>& t);

  // The loose board, found before Start and hidden then.
  engine::Ref<engine::GameObject> gm_wood;

  void Start() override;

 protected:
  bool AcceptPress() override;
  void OtherEffects() override;
};

}  // namespace game
