#pragma once
// The chapter's opening flight over the grounds, 17 s on the object that carries the opening
// camera and its music: it rises 3 m at start and turns to the east, then glides down towards
// 1.8 m above the level for 4 s, slows and drifts for 6 s, and for the last 7 s watches the
// point "PromoSphere" climb. The adversaries stand still meanwhile (`PauseGame`) and move again
// in its last second, as the music fades; at the end the chapter title "UI/Chapter2" shows,
// the input blocker "PanelBlock" goes and the flight object removes itself.
#include "engine/core/Behaviour.h"
#include "engine/core/Lookup.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class TypeBuilder;
class GameObject;
}  // namespace engine

namespace game {

class PromoGame2 : public engine::Behaviour {
 public:
  static constexpr float kRise = 3.0f;            // at start, m
  static constexpr float kLowest = 1.8f;          // the descent stops at this height, m
  static constexpr float kDescentSpeed = 0.9f;    // m/s in the first phase
  static constexpr float kSlowing = 0.9f;         // SpeedX lost per second in the second phase
  static constexpr float kDrift = 0.9f;           // m/s along z in the second phase
  static constexpr float kClimb = 0.2f;           // m/s upwards in the second phase
  static constexpr float kSphereClimb = 1.5f;     // m/s of PromoSphere in the third phase
  static constexpr float kReleaseSeconds = 1.0f;  // the last stretch: adversaries move, music fades

  engine::Ref<engine::GameObject> PromoSphere;  // the point looked at
  float Ypos = 0.0f;  // the flight position
  float Xpos = 0.0f;
  float Zpos = 0.0f;
  float YYpos = 0.0f;  // the height of PromoSphere
  float Yrot = 90.0f;  // the turn at start, degrees
  float SpeedX = 5.0f;  // m/s along x
  float TimeLeft1 = 4.0f;  // seconds left of the phases
  float TimeLeft2 = 0.0f;
  float TimerLeft3 = 0.0f;
  int State1 = 0;  // phase flags
  int State2 = 0;
  int State3 = 0;

  static void Bind(engine::TypeBuilder<PromoGame2>& t);

  void Start() override;
  void Update() override;

 private:
  void Descend(float dt);
  void Glide(float dt);
  void Watch(float dt);
  void End();

  engine::Ref<engine::GameObject> panelBlock;  // "PanelBlock", the input blocker
  engine::Ref<engine::GameObject> canvas;      // "Canvas", where the title goes
  engine::Prefab title;                        // "UI/Chapter2"
};

}  // namespace game
