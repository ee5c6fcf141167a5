#pragma once
// The game-over cutscene, on the camera that is the player's view: grandma drags the view
// along the ground for 17.5 s, it is swung round and lifted to face her, she attacks, the kick
// knocks the view over (from then on physics moves it) and the death panel opens. Thirteen
// timed stages, at most one a frame; each stage's own motion of the look-at point
// "LookCamera1" runs every frame of the stage.
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lookup.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

#include <vector>

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class chapter1granny1 : public engine::Behaviour {
 public:
  static constexpr int kStages = 13;  // 0..12; 13 is finished
  static constexpr int kLastPlacedStage = 9;  // from stage 10 on the view falls freely
  static constexpr float kDragSpeed = 2.0f;   // metres per second along +x
  static constexpr float kKickForce = 100.0f;  // along the view's right, for one physics step

  engine::Vec3 CamPos{0, 0, 0};   // where the view is held while the stage is 9 or lower
  engine::Vec3 LookPos{0, 0, 0};  // where the look-at point is
  engine::Ref<engine::GameObject> LookCamera1;  // "LookCamera1"
  engine::Ref<engine::AudioSource> Drag;        // the dragging sound on the view
  // Seconds each stage lasts, in stage order.
  std::vector<float> TimerLook = {3.0f, 3.0f, 3.0f, 3.0f, 4.0f, 1.0f, 1.0f, 1.1f, 0.04f, 1.0f, 1.0f, 1.2f, 1.0f};
  float TimerMove = 17.5f;  // seconds of drag left
  int StateLook = 0;        // the stage, 0..13
  int StateAddForce = 0;    // 1 once the view was knocked over
  int StateDeath = 0;       // 1 once the death panel was opened
  engine::Ref<engine::GameObject> canvas;  // "Canvas", for the death panel
  engine::Prefab kickSound, laughSound, deathSound, deathPanel;

  static void Bind(engine::TypeBuilder<chapter1granny1>& t);

  void Start() override;
  void Update() override;

 private:
  void RunStage(float dt);
  // Adds `speed` times `dt` to the look-at point and puts "LookCamera1" there.
  void MoveLookPoint(const engine::Vec3& speed, float dt);
  void KnockOver();
  void OpenDeathPanel();
};

}  // namespace game
