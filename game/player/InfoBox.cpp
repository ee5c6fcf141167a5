#include "game/player/InfoBox.h"

#include "engine/core/EventLog.h"
#include "engine/core/World.h"
#include "game/core/SceneLookup.h"
#include "game/core/VariblesGlobal.h"

namespace game {

bool InfoBoxShowing(engine::World& world) {
  // "Exists" as the game means it: an active object of that name (a box in its last frame,
  // already destroyed but not yet freed, still counts).
  return world.Find("infobox") != nullptr;
}

bool ShowMessage(engine::World& world, const InfoBoxChannel& channel, const std::string& text) {
  if (InfoBoxShowing(world)) return false;
  VariblesGlobal::infoboxText = text;
  if (!CreatePanel(world, channel.prefab, "infobox", channel.canvas.Get())) return false;
  engine::EventLog::Record("message", {{"text", text}});
  return true;
}

}  // namespace game
