#pragma once
// The bridge ending: the player's figure walks off to "SphereWalk" on its navigation agent;
// the camera "CameraWalk" pans along its look point "CameraLookWalk" (30 m towards -x and 2 m
// up in 2 s), then follows the police car "CopCar". When the chapter ended by boat
// (`game2_Final` is not 1) the walker removes itself at once.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class TypeBuilder;
class GameObject;
class NavMeshAgent;
}  // namespace engine

namespace game {

class game2WalkFinish : public engine::Behaviour {
 public:
  static constexpr float kPanSpeed = 30.0f;  // m/s towards -x while panning
  static constexpr float kRiseSpeed = 1.0f;  // m/s upwards while panning

  engine::Ref<engine::NavMeshAgent> navMeshAgent;  // the walking figure's own
  engine::Ref<engine::GameObject> CameraLookWalk;
  engine::Ref<engine::GameObject> CameraWalk;
  engine::Ref<engine::GameObject> CopCar;
  float Timer1 = 2.0f;  // the pan, seconds
  float CamX1 = 0.0f;   // the look point's x and y while panning
  float CamY1 = 0.0f;
  int State1 = 0;  // 0 while panning
  int State2 = 1;  // 0 while following the car

  static void Bind(engine::TypeBuilder<game2WalkFinish>& t);

  void Start() override;
  void Update() override;

 private:
  engine::Ref<engine::GameObject> goal;  // "SphereWalk", where the figure walks
  bool leaving = false;  // the other ending runs
};

}  // namespace game
