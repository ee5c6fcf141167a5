#pragma once
// Runs every active animator once per frame after Update, on the game clock.
#include "engine/core/System.h"

#include <vector>

namespace engine {

class Animator;

class AnimationSystem : public System {
 public:
  void AfterUpdate(World& world) override;

  // Animators that are active and enabled (they add and remove themselves).
  void Add(Animator& animator);
  void Remove(Animator& animator);

 private:
  std::vector<Animator*> animators;
};

}  // namespace engine
