#pragma once
// The energy-drink button with its can counter: drinking starts a 60 s speed bonus (counted
// down by the interaction controller) and uses a can; the button goes with the last can.
#include "engine/core/Behaviour.h"
#include "engine/core/Lookup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class IcoBankaEnergy : public engine::Behaviour {
 public:
  static constexpr float kDrinkTime = 60.0f;  // seconds a drink acts
  static constexpr const char* kDrinkSound = "Sound/SoundDrink";

  // The can counter label "TextBankaEnergy", found before Start.
  engine::Ref<engine::GameObject> TextBankaEnergy;
  engine::Prefab drinkSound;

  static void Bind(engine::TypeBuilder<IcoBankaEnergy>& t);

  void Start() override;

  // Button: drinks a can unless a drink still acts.
  void StartEnergy();

 private:
  void ShowCans();
};

}  // namespace game
