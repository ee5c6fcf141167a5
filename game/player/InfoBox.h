#pragma once
// The game's one message channel: a short-lived text panel under "Canvas". A message that
// meets an open info box is dropped, not queued.
#include <string>

namespace engine {
class World;
}

namespace game {

// True when an info box is on screen (an object named "infobox" exists).
bool InfoBoxShowing(engine::World& world);

// If no info box is showing: VariblesGlobal.infoboxText = text, create "UI/infobox" named
// "infobox" under "Canvas" (it removes itself after 5 s). Returns whether the text was shown.
bool ShowMessage(engine::World& world, const std::string& text);

}  // namespace game
