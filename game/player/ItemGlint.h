#pragma once
// A faint, slow glint on an item lying in the level while the player is close enough to take
// it, so small things on dark floors show where a tap will reach them. The item's pick-up on
// the same object gives the reach; its rules are untouched: the glint only adds light to the
// item's own surfaces (every mesh of it), and takes it away again out of reach, when taken or
// when switched off.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

#include <vector>

namespace engine {
template <class T>
class TypeBuilder;
class MeshRenderer;
class Transform;
}

namespace game {

class TapTarget;

class ItemGlint : public engine::Behaviour {
 public:
  engine::Color Colour{1.0f, 0.93f, 0.78f, 1};  // the light the glint adds
  float Strength = 0.22f;                        // emission added at the glint's brightest, 0..1
  float Period = 1.6f;                           // seconds from one brightest moment to the next

  static void Bind(engine::TypeBuilder<ItemGlint>& t);

  void Start() override;
  void Update() override;
  void OnDisable() override;

  // How much light the glint adds now, 0 when out of reach.
  float Glow() const { return glow; }

 private:
  void Apply(float amount);
  void CollectSurfaces(const engine::Transform& at);

  engine::Ref<engine::GameObject> player;  // "FPSController", found before Start
  engine::Ref<TapTarget> pickUp;
  std::vector<engine::Ref<engine::MeshRenderer>> surfaces;
  std::vector<engine::Color> ownEmission;
  float glow = 0;
};

}  // namespace game
