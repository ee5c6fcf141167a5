/*
 * Records which pointer holds the control; a release counts only from that same pointer.
 */
#include "engine/ui/Selectable.h"

namespace engine {

void Selectable::OnUiPointerDown(const PointerEventData& e) {
  if (IsInteractable()) heldBy = e.pointerId;
}

void Selectable::OnUiPointerUp(const PointerEventData& e, bool) {
  if (heldBy == e.pointerId) heldBy = -1;
}

}  // namespace engine
