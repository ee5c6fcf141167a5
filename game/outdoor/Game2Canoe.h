#pragma once
// The boat ending: the boat sails off to "SphereCanoe" on its navigation agent while the
// camera "CameraCanoe" follows a look point ("CameraLookCanoe") that the sequence moves: in
// 4 s it pans 160 m towards -x and rises 4 m, rests 3 s, then swings 144 m back towards +x
// and sinks 6 m in 3 s, and stays there. When the chapter ended over the bridge
// (`game2_Final` is not 0) the boat removes itself at once.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class TypeBuilder;
class GameObject;
class NavMeshAgent;
}  // namespace engine

namespace game {

class Game2Canoe : public engine::Behaviour {
 public:
  static constexpr float kPanOutSpeed = 40.0f;  // m/s towards -x in the first phase
  static constexpr float kRiseSpeed = 1.0f;     // m/s upwards in the first phase
  static constexpr float kPanBackSpeed = 48.0f; // m/s towards +x in the third phase
  static constexpr float kSinkSpeed = 2.0f;     // m/s downwards in the third phase

  engine::Ref<engine::NavMeshAgent> navMeshAgent;  // the boat's own
  engine::Ref<engine::GameObject> CameraCanoe;
  engine::Ref<engine::GameObject> CameraLookCanoe;
  float Timer1 = 4.0f;  // phase lengths, seconds
  float Timer2 = 3.0f;
  float Timer3 = 3.0f;
  float CamX1 = 0.0f;   // the look point's x and y as the sequence moves it
  float CamY1 = 0.0f;
  int State1 = 0;       // 0 while that phase runs
  int State2 = 1;
  int State3 = 1;

  static void Bind(engine::TypeBuilder<Game2Canoe>& t);

  void Start() override;
  void Update() override;

 private:
  void PlaceLookPoint();
  engine::Ref<engine::GameObject> goal;  // "SphereCanoe", where it sails
  bool leaving = false;  // the other ending runs: this boat is on its way out
};

}  // namespace game
