#pragma once
// The settings icon: opens the settings panel over the scene.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lookup.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class IcoSetup : public engine::Behaviour {
 public:
  static constexpr const char* kResource = "UI/PanelSetup";
  static constexpr const char* kName = "PanelSetup";

  engine::Ref<engine::GameObject> canvas;  // "Canvas"
  engine::Prefab panelResource;            // kResource

  static void Bind(engine::TypeBuilder<IcoSetup>& t);

  // Creates "UI/PanelSetup" as "PanelSetup" under "Canvas"; nothing while one is open, so a
  // double click opens one panel.
  void ShowSetup();

 private:
  engine::Ref<engine::GameObject> opened;  // the panel this icon made, while it is open
};

}  // namespace game
