#pragma once
// What the three figures of the character-info scene share: each turns on its turntable at
// 40 degrees a second in its walking pose, its own camera switched off. The pose is set again
// each time the figure is chosen (activated).
#include "engine/audio/AudioSource.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <array>
#include <string>

namespace engine {
class Animator;
}

namespace game {

class ChInfoFigure : public engine::Behaviour {
 public:
  static constexpr float kTurnSpeed = 40.0f;  // degrees per second

  std::string AnimT2;  // the animation flag set now
  float Yrot = 0.0f;   // turn angle, degrees
  engine::Ref<engine::AudioSource> StepSound;
  engine::Ref<engine::GameObject> FigureCamera;  // the figure's own camera object

  void OnEnable() override;
  void Start() override;
  void Update() override;

  // Sets the animation flag `name` alone (nothing if it is already the one set).
  void SetAnimate(const std::string& name);

  struct Kind {
    const char* camera;                // the figure's own camera object
    std::array<const char*, 5> flags;  // its animator's bools
    const char* walk;                  // the walking flag
    bool silentSteps;                  // grandma and grandpa turn their steps down
  };

 protected:
  virtual const Kind& Describe() const = 0;

  // The fields every figure shows, for its Bind.
  template <class T>
  static void BindCommon(engine::TypeBuilder<T>& t, const Kind& kind) {
    t.Field("AnimT2", static_cast<std::string T::*>(&T::AnimT2))
        .Field("Yrot", static_cast<float T::*>(&T::Yrot))
        .FindsObject(kind.camera, static_cast<engine::Ref<engine::GameObject> T::*>(&T::FigureCamera));
  }

 private:
  engine::Animator* FigureAnimator() const;
};

}  // namespace game
