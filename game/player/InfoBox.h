#pragma once
// The game's one message channel: a short-lived text panel under "Canvas". A message that
// meets an open info box is dropped, not queued.
//
// A behaviour that shows messages holds an InfoBoxChannel and declares it in its Bind:
//   InfoBoxChannel messages;
//   ... BindInfoBox(t, &Kind::messages);
//   ... ShowMessage(GetWorld(), messages, VariblesGlobalText::Text8);
#include "engine/content/TypeRegistry.h"

#include <string>

namespace engine {
class World;
}

namespace game {

// The canvas the box goes under and the box's resource, found before Start.
struct InfoBoxChannel {
  engine::Ref<engine::GameObject> canvas;  // "Canvas"
  engine::Prefab prefab;                   // "UI/infobox"
};

template <class T, class C>
void BindInfoBox(engine::TypeBuilder<T>& t, InfoBoxChannel C::*channel) {
  t.FindsObject("Canvas", [channel](T& b) -> auto& { return (b.*channel).canvas; })
      .UsesResource("UI/infobox", [channel](T& b) -> auto& { return (b.*channel).prefab; });
}

// True when an info box is on screen (an object named "infobox" exists).
bool InfoBoxShowing(engine::World& world);

// If no info box is showing: VariblesGlobal.infoboxText = text, create the box named
// "infobox" under the canvas (it removes itself after 5 s). Returns whether the text was shown.
bool ShowMessage(engine::World& world, const InfoBoxChannel& channel, const std::string& text);

}  // namespace game
