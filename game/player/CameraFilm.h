#pragma once
// A filming camera: it rises slowly and keeps looking at the marker "PromoSphere", which starts
// drifting up and sideways once `Timer1` has run out.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class CameraFilm : public engine::Behaviour {
 public:
  static constexpr float kRiseSpeed = 0.1f;   // the camera's climb, metres per second
  static constexpr float kDriftSpeed = 0.1f;  // the marker's drift on x and on y, metres per second

  float StartPos = 0.0f;  // height of the camera; its own y at start
  float Timer1 = 0.0f;    // seconds before the marker starts to drift
  engine::Ref<engine::GameObject> PromoSphere;  // the marker looked at, "PromoSphere"

  static void Bind(engine::TypeBuilder<CameraFilm>& t);

  void Start() override;
  void Update() override;
};

}  // namespace game
