/*
 * Both contact callbacks end in Release, which raises the global flag and then destroys the
 * object; the collision path checks the tag here, while OnEnters receives no object to test.
 */
#include "game/outdoor/game2PaTrigger.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/VariblesGlobal.h"

namespace game {

void game2PaTrigger::Bind(engine::TypeBuilder<game2PaTrigger>&) {}

void game2PaTrigger::OnEnters() { Release(); }

void game2PaTrigger::OnCollisionEnter(const engine::Collision& collision) {
  if (collision.gameObject && collision.gameObject->CompareTag(Tag())) Release();
}

void game2PaTrigger::Release() {
  VariblesGlobal::game2_PosGrandPA = 1;
  DestroySelf();
}

}  // namespace game
