#pragma once
// The info box panel: shows the message waiting in VariblesGlobal.infoboxText for 5 s, then
// removes itself (see InfoBox.h for how a message gets here). A catch ends it at once: what it
// said belongs to before the blood overlay came up.
#include "engine/core/Behaviour.h"
#include "engine/core/Lookup.h"

namespace engine {
template <class T>
class TypeBuilder;
class Text;
}  // namespace engine

namespace game {

class infoboxText : public engine::Behaviour {
 public:
  static constexpr const char* kLabel = "infoboxText";

  float TimeLeft = 5.0f;  // seconds the box still shows
  engine::Ref<engine::Text> label;

  static void Bind(engine::TypeBuilder<infoboxText>& t);

  void Start() override;
  void Update() override;
};

}  // namespace game
