/*
 * Carries a tap from the press to the hidden state. AcceptPress decides by the global flags
 * whether a press counts and remembers it, AcceptRelease hands that answer out once, and HideMe
 * does the hiding. HideMe sets PlayerHide, the same flag AcceptPress tests, so no hiding place of
 * this class accepts another press until it is 0 again. The advert request runs apart from this,
 * in a coroutine.
 */
#include "game/player/CameraHide.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/adversaries/HumanMa.h"
#include "game/core/Advertising.h"
#include "game/core/SceneLookup.h"
#include "game/core/VariblesGlobal.h"
#include "game/core/VariblesGlobalText.h"
#include "game/player/InfoBox.h"
#include "game/player/ShowMe.h"

#include <utility>

namespace game {

void CameraHide::Bind(engine::TypeBuilder<CameraHide>& t) {
  t.Field("CallGrandMA", &CameraHide::CallGrandMA)
      .Field("Cam", &CameraHide::Cam)
      .Field<float>("clickTime", &CameraHide::clickTime)
      .Method("HideMe", &CameraHide::HideMe)
      .FindsObject("FPSController", &CameraHide::Player)
      .UsesResource(kLeaveButton, &CameraHide::leaveButton)
      .UsesResource(kDoorSound, &CameraHide::doorSound);
  BindInfoBox(t, &CameraHide::messages);
}

void CameraHide::Start() {
  // The hiding place's own camera, unless the scene points at another one.
  if (!Cam) Cam = GetGameObject().GetComponentInChildren<engine::Camera>(true);
  if (engine::Camera* cam = Cam.Get()) {
    cam->SetEnabled(false);
  } else {
    engine::Log::Once(engine::LogLevel::Warning, "CameraHide without camera " + GetGameObject().Name(),
                      "CameraHide on \"" + GetGameObject().Name() + "\" has no camera to hide the player with");
  }
}

bool CameraHide::AcceptPress() {
  // Cleared first, so a refused press cannot leave an earlier press's answer for AcceptRelease.
  pressAccepted = false;
  // Already hidden (or being caught): the leave button's press reaches this door too, since the
  // interface does not swallow presses; it must not hide the player again.
  if (VariblesGlobal::PlayerHide != 0) return false;
  if (VariblesGlobal::MaSee != 0 || VariblesGlobal::PaSee != 0) {
    ShowMessage(GetWorld(), messages, VariblesGlobalText::Text4);
    return false;
  }
  pressAccepted = true;
  return true;
}

// Reads and clears in one step, so a second release without a new press gets false.
bool CameraHide::AcceptRelease() { return std::exchange(pressAccepted, false); }

void CameraHide::HideMe() {
  LureGrandma();
  ShowLeaveButton();
  PlaySound(GetWorld(), doorSound);
  VariblesGlobal::PlayerHide = 1;
  if (engine::Camera* cam = Cam.Get()) cam->SetEnabled(true);
  StartCoroutine(showInter());
}

void CameraHide::LureGrandma() {
  if (!CallGrandMA) return;
  // With kLureOdds at 3 the draw is 0, 1 or 2, and only 0 goes on.
  if (GetWorld().random.Range(0, kLureOdds) != 0) return;
  // The position is read once, at the moment of hiding.
  if (engine::GameObject* player = Player.Get()) HumanMa::PositionGo = player->transform.Position();
}

void CameraHide::ShowLeaveButton() {
  engine::GameObject* button = CreatePanel(GetWorld(), leaveButton, kLeaveButtonName, messages.canvas.Get());
  if (!button) return;
  // The button's prefab cannot know which hiding place was used, so this one's camera is handed to
  // it.
  if (auto* showMe = button->GetComponentInChildren<ShowMe>(true)) showMe->Cam = Cam;
}

engine::Coroutine CameraHide::showInter() {
  co_await engine::WaitForSeconds{kAdvertDelay};
  RequestInterstitial();
}

}  // namespace game
