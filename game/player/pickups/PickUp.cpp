/*
 * Carries out the take that every kind shares, and the release test of the guarded kinds. OnTap
 * leads to TakeObject, which is steered by the kind's constant row and handles the object last, so
 * OtherEffects still works on one that is neither hidden nor destroyed.
 */
#include "game/player/pickups/PickUp.h"

#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "game/core/AdPacing.h"
#include "game/core/VariblesGlobal.h"
#include "game/player/InfoBox.h"

namespace game {

void PickUp::TakeObject() {
  AdvanceAdCounter(kind.counterKey);
  if (kind.messageAt == MessageAt::BeforeHolding) ShowKindMessage();
  // An empty name leaves SelectObject alone: after cutting with the knife, "Knife" is still held.
  if (*kind.heldName) VariblesGlobal::SelectObject = kind.heldName;
  if (kind.messageAt == MessageAt::AfterHolding) ShowKindMessage();
  OtherEffects();
  switch (kind.own) {
    case OwnObject::Deactivate:
      GetGameObject().SetActive(false);
      break;
    case OwnObject::Destroy:
      GetWorld().Destroy(&GetGameObject());
      break;
    case OwnObject::Keep:
      break;
  }
}

void PickUp::ShowKindMessage() {
  if (kind.message) ShowMessage(GetWorld(), messages, *kind.message);
}

bool PickUp::RequireHeld(const char* item, const std::string& message) {
  if (VariblesGlobal::SelectObject == item) return true;
  ShowMessage(GetWorld(), messages, message);
  return false;
}

void GuardedPickUp::OnMouseUp() {
  // AcceptRelease answers from ClickUI, so it is reset and worked out before the base handler
  // runs.
  ClickUI = false;
  if (engine::IsPointerOverUI(0)) {
    engine::GameObject* selected = engine::SelectedUiObject();
    ClickUI = selected && selected->Name() == kDropIcon;
  }
  PickUp::OnMouseUp();
}

}  // namespace game
