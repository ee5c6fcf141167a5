#include "game/menus/ChInfoFigure.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"

namespace game {

engine::Animator* ChInfoFigure::FigureAnimator() const {
  // Inactive ones too: as the figure is switched on, its children wake only after it.
  return GetGameObject().GetComponentInChildren<engine::Animator>(true);
}

void ChInfoFigure::OnEnable() {
  // Chosen again: the walking pose from the start, even if it was the last one set.
  AnimT2.clear();
  SetAnimate(Describe().walk);
}

void ChInfoFigure::Start() {
  const Kind& kind = Describe();
  StepSound = GetGameObject().GetComponent<engine::AudioSource>();
  if (FigureCamera) FigureCamera->SetActive(false);
  SetAnimate(kind.walk);
  if (kind.silentSteps && StepSound) StepSound->volume = 0.0f;
}

void ChInfoFigure::Update() {
  Yrot += kTurnSpeed * GetWorld().time.deltaTime();
  engine::Vec3 angles = GetTransform().EulerAngles();
  GetTransform().SetEulerAngles(engine::Vec3(angles.x, Yrot, angles.z));
}

void ChInfoFigure::SetAnimate(const std::string& name) {
  if (name == AnimT2) return;
  AnimT2 = name;
  engine::Animator* animator = FigureAnimator();
  if (!animator) return;
  for (const char* flag : Describe().flags) animator->SetBool(flag, false);
  animator->SetBool(name, true);
}

}  // namespace game
