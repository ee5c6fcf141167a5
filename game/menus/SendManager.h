#pragma once
// The remote notice: at start it asks the switch address (`sendUrl`) whether to show its panel.
// Only the exact value "yes" shows it; the panel's button then opens the link that the second
// address (`btnJsnLink`) supplies. When the switch cannot be fetched (no connection, an error
// status, a timeout, a body that is too long or is not a JSON object) `failedConnexion` is
// shown; its button reloads the scene to try again.
//
// Both requests run in the background while the game keeps drawing frames. The addresses
// come from services.json; with none configured nothing is requested and the notice stays
// hidden.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/menus/SendManagerData.h"

#include <string>

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class SendManager : public engine::Behaviour {
 public:
  using Data = SendManagerData;

  std::string sendUrl;                            // the switch document
  engine::Ref<engine::GameObject> sendPanel;      // the notice panel
  engine::Ref<engine::GameObject> failedConnexion;  // shown when the switch cannot be fetched
  std::string btnJsnLink;                         // the link document
  std::string buttonTo;                           // what the notice's button opens
  float requestTimeout = 10.0f;                   // seconds for each request, connection included

  static void Bind(engine::TypeBuilder<SendManager>& t);

  // Takes the two addresses from services.json.
  void Awake() override;
  // Hides the notice and starts the check.
  void Start() override;

  // The notice's button: opens `buttonTo` (http and https addresses only), hides the notice
  // and sets the time scale back to 1.
  void OnButtonClick();
  // Loads the active scene again (the no-connection panel's retry).
  void LoadScene();
  void LoadSceneNum(int sceneNumber);
  // Writes a line to the log, nothing else.
  void OnCloseInternet();

 private:
  engine::Coroutine Check();
};

}  // namespace game
