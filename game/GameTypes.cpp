#include "game/GameTypes.h"

#include "engine/content/TypeRegistry.h"

namespace game {

void RegisterGameTypes() {
  [[maybe_unused]] engine::TypeRegistry& r = engine::Types();
}

}  // namespace game
