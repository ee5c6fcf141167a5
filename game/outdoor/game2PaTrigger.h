#pragma once
// The marker that lets the dog off grandpa's heels: the first adversary (tag "Bot") to walk
// into it, or bump into it, sets `game2_PosGrandPA`, and the marker goes. From then on the dog
// guards its points. The player passes through it without effect.
#include "game/outdoor/TagVolume.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class game2PaTrigger : public TagVolume {
 public:
  static void Bind(engine::TypeBuilder<game2PaTrigger>& t);

  void OnCollisionEnter(const engine::Collision& collision) override;

 protected:
  const char* Tag() const override { return "Bot"; }
  void OnEnters() override;

 private:
  void Release();
};

}  // namespace game
