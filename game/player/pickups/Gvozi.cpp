/*
 * Shows Text45, sets a global flag and destroys the object, with nothing put in the hand.
 */
#include "game/player/pickups/Gvozi.h"

#include "engine/content/TypeRegistry.h"
#include "game/core/VariblesGlobal.h"
#include "game/core/VariblesGlobalText.h"

namespace game {

Gvozi::Gvozi()
    : PickUp({.counterKey = "Gvozi",
              .message = &VariblesGlobalText::Text45,
              .own = OwnObject::Destroy}) {}

void Gvozi::Bind(engine::TypeBuilder<Gvozi>& t) { BindPickUp(t); }

// Assigned, not added: a repeated take leaves it at 1.
void Gvozi::OtherEffects() { VariblesGlobal::game2_Gvozdi = 1; }

}  // namespace game
