/*
 * Fetches two small JSON documents in turn and turns them into a visible panel and an address for
 * its button. Awake supplies the addresses, Start hides the panel and launches Check, and Check
 * waits for the first answer before it asks for the second. The button can be pressed at any point
 * in between, so OnButtonClick has to cope with an empty buttonTo.
 */
#include "game/menus/SendManager.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/AppServices.h"
#include "engine/platform/WebRequests.h"
#include "game/core/ServicesConfig.h"

#include <algorithm>

namespace game {

using engine::Log;

namespace {

// Accepts an empty reference, so a scene may leave out either panel.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

}  // namespace

void SendManager::Bind(engine::TypeBuilder<SendManager>& t) {
  t.Field("sendUrl", &SendManager::sendUrl)
      .Field("sendPanel", &SendManager::sendPanel)
      .Field("failedConnexion", &SendManager::failedConnexion)
      .Field("btnJsnLink", &SendManager::btnJsnLink)
      .Field("buttonTo", &SendManager::buttonTo)
      .Field("requestTimeout", &SendManager::requestTimeout)
      .Method("OnButtonClick", &SendManager::OnButtonClick)
      .Method("LoadScene", &SendManager::LoadScene)
      .Method("OnCloseInternet", &SendManager::OnCloseInternet);
}

void SendManager::Awake() {
  // The configured addresses replace whatever the bound fields held, and they must be in place
  // before Start tests sendUrl.
  NoticeAddresses addresses = LoadServicesConfig(GetWorld()).notice;
  sendUrl = addresses.sendUrl;
  btnJsnLink = addresses.btnJsnLink;
}

void SendManager::Start() {
  SetActive(sendPanel, false);
  if (sendUrl.empty()) {
    Log::Once(engine::LogLevel::Info, "SendManager:no-address",
              "SendManager: no notice address configured; nothing is requested");
    return;
  }
  StartCoroutine(Check());
}

engine::Coroutine SendManager::Check() {
  engine::WebRequests* web = engine::WebRequests::Of(GetWorld());
  // Without a web service the check ends quietly: the notice stays hidden and failedConnexion is
  // not shown.
  if (!web) co_return;
  engine::WebRequestOptions options;
  options.totalTimeout = requestTimeout;
  // Connecting may not take longer than the whole request: with requestTimeout at 10, a connect
  // limit of 30 would drop to 10, while one of 5 would stay.
  options.connectTimeout = std::min(options.connectTimeout, requestTimeout);

  // The switch.
  auto request = web->Get(sendUrl, options);
  co_await engine::WaitForRequest(request);
  std::optional<Data> data;
  if (request->Succeeded()) data = ParseSendManagerData(request->Body());
  if (!data) {
    Log::Warning("SendManager: the notice switch " + sendUrl + " could not be read: " +
                 (request->Succeeded() ? std::string("not a JSON object") : request->Error()));
    SetActive(failedConnexion, true);
    co_return;
  }
  // A JSON object without a text under "value" also arrives here, with an empty value. That counts
  // as a plain no, not as a failed connection.
  if (data->value != "yes") {
    SetActive(sendPanel, false);
    co_return;
  }
  // Shown before the link is known; a press that comes too early just closes the panel.
  SetActive(sendPanel, true);

  // The link its button opens.
  auto link = web->Get(btnJsnLink, options);
  co_await engine::WaitForRequest(link);
  std::optional<Data> linkData;
  if (link->Succeeded()) linkData = ParseSendManagerData(link->Body());
  if (!linkData) {
    Log::Warning("SendManager: the notice link " + btnJsnLink + " could not be read: " +
                 (link->Succeeded() ? std::string("not a JSON object") : link->Error()));
    // The notice stays up when only the link fails, and buttonTo keeps the value it had.
    co_return;
  }
  buttonTo = linkData->buttonLink;
  co_await engine::NextFrame{};
}

void SendManager::OnButtonClick() {
  // OpenURL takes only http and https addresses and starts the browser without a shell.
  if (!buttonTo.empty()) engine::AppServices::OpenURL(buttonTo);
  SetActive(sendPanel, false);
  GetWorld().time.timeScale = 1.0f;
}

void SendManager::LoadScene() {
  const engine::SceneInfo& scene = GetWorld().ActiveScene();
  // A negative build index cannot be used for loading, so such a scene is loaded by its name.
  if (scene.buildIndex >= 0) {
    GetWorld().LoadScene(scene.buildIndex);
  } else {
    GetWorld().LoadScene(scene.name);
  }
}

void SendManager::LoadSceneNum(int sceneNumber) { GetWorld().LoadScene(sceneNumber); }

void SendManager::OnCloseInternet() { Log::Info("SendManager: OnCloseInternet"); }

}  // namespace game
