/*
 * Sends its object walking to a destination and keeps tCanvasBlood at 1 for the length of the
 * walk. Start sets the target, the flag and the overlay; Update watches the distance and on
 * arrival clears the flag and destroys both the overlay and the object itself.
 */
#include "game/menus/PromoStart.h"

#include "engine/anim/Animator.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/core/SceneLookup.h"
#include "game/core/VariblesGlobal.h"

namespace game {

void PromoStart::Bind(engine::TypeBuilder<PromoStart>& t) {
  t.Field("toPos", &PromoStart::toPos)
      .FindsObject(kDestination, &PromoStart::bench)
      .FindsObject("Canvas", &PromoStart::canvas)
      .UsesResource(kOverlay, &PromoStart::overlay);
}

void PromoStart::Start() {
  navMeshAgent = GetGameObject().GetComponent<engine::NavMeshAgent>();
  // Without the bench toPos keeps its bound value, and Update still measures against it.
  if (bench) {
    toPos = bench->transform.Position();
    if (navMeshAgent) navMeshAgent->SetDestination(toPos);
  }
  // A walker walks: its figure shows the walking pose on the way.
  if (auto* animator = GetGameObject().GetComponentInChildren<engine::Animator>()) animator->SetBool("walk", true);
  VariblesGlobal::tCanvasBlood = 1;
  mCanvasBlack = CreatePanel(GetWorld(), overlay, "CanvasBlack", canvas.Get());
}

void PromoStart::Update() {
  if (arrived || engine::Distance(GetTransform().Position(), toPos) > kArrival) return;
  arrived = true;
  VariblesGlobal::tCanvasBlood = 0;
  engine::World& world = GetWorld();
  if (mCanvasBlack) world.Destroy(mCanvasBlack.Get());
  world.Destroy(&GetGameObject());
}

void PromoStart::OnDestroy() {
  // After an arrival Update has already cleared the flag, so it is not touched a second time.
  if (!arrived) VariblesGlobal::tCanvasBlood = 0;
}

}  // namespace game
