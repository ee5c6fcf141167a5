/*
 * Keeps pointers to the enabled animators, without owning them, and ticks each with the frame's
 * game time.
 */
#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

void AnimationSystem::Add(Animator& animator) {
  // A repeated Add is ignored; a duplicate would run that animator's clocks twice a frame.
  if (std::find(animators.begin(), animators.end(), &animator) == animators.end()) {
    animators.push_back(&animator);
  }
}

void AnimationSystem::Remove(Animator& animator) {
  animators.erase(std::remove(animators.begin(), animators.end(), &animator), animators.end());
}

void AnimationSystem::AfterUpdate(World& world) {
  const float seconds = world.time.deltaTime();
  for (Animator* a : animators) a->Tick(seconds);
}

}  // namespace engine
