#pragma once
// The surveillance-camera warning icon: it breathes between 140 and 180 pixels at 70 pixels
// per second while it shows.
#include "engine/core/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class IcoCamera : public engine::Behaviour {
 public:
  static constexpr float kSmallest = 140.0f;  // pixels
  static constexpr float kLargest = 180.0f;   // pixels
  static constexpr float kRate = 70.0f;       // pixels per second

  float Size = 140.0f;    // width and height now, pixels
  float SizePlus = 0.0f;  // change applied this frame, pixels

  static void Bind(engine::TypeBuilder<IcoCamera>& t);

  void Update() override;
};

}  // namespace game
