#include "game/GameTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/core/ChangeLanguage.h"
#include "game/core/GameLoad.h"
#include "game/core/SaveLoadG.h"
#include "game/core/VariblesGlobal.h"
#include "game/core/VariblesGlobalText.h"

namespace game {

void RegisterGameTypes() {
  [[maybe_unused]] engine::TypeRegistry& r = engine::Types();
  // Game state and level core
  r.Add<VariblesGlobal>("VariblesGlobal");
  r.Add<GameLoad>("GameLoad");
  r.Add<VariblesGlobalText>("VariblesGlobalText");
  r.Add<ChangeLanguage>("ChangeLanguage");
  r.Add<SaveLoadG>("SaveLoadG");
}

}  // namespace game
