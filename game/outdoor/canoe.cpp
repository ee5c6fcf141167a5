/*
 * Turns a tap on the boat into the end of the chapter. AcceptPress checks the selected object and
 * explains a refusal; TakeObject then records the escape, puts up the loading panel and loads the
 * ending.
 */
#include "game/outdoor/canoe.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/core/AdPacing.h"
#include "game/core/SaveLoadG.h"
#include "game/core/SceneLookup.h"
#include "game/core/VariblesGlobal.h"
#include "game/core/VariblesGlobalText.h"
#include "game/player/InfoBox.h"

namespace game {

namespace {
constexpr const char* kLoadingOverlay = "UI/PanelLoad";
constexpr const char* kLoadingOverlayName = "PanelLoad";
constexpr int kBoatLevel = 2;  // the progress level both chapter-2 escapes reach
}  // namespace

void canoe::Bind(engine::TypeBuilder<canoe>& t) {
  t.Field<engine::Ref<engine::GameObject>>("Player", &canoe::Player)
      .Field<float>("clickTime", &canoe::clickTime)
      .Method("TakeObject", &canoe::TakeObject)
      .Method("SoundComplete", &canoe::SoundComplete)
      .FindsObject("FPSController", &canoe::Player)
      .UsesResource(kLoadingOverlay, &canoe::loadingOverlay)
      .UsesResource(kCompleteSound, &canoe::completeSound);
  BindInfoBox(t, &canoe::messages);
}

bool canoe::AcceptPress() {
  if (VariblesGlobal::SelectObject == "canoePaddle") return true;
  ShowMessage(GetWorld(), messages, VariblesGlobalText::Text46);  // dropped while another box is open
  return false;
}

void canoe::TakeObject() {
  engine::World& w = GetWorld();
  // The ad counter moves on only here, so presses refused for want of the paddle do not count.
  AdvanceAdCounter(kPacingKey);
  VariblesGlobal::Achievement3 = 1;
  // Raises a lower level to 2 and leaves a higher one alone: 1 becomes 2, 3 stays 3. It is set
  // before SaveData, which takes no arguments and can only store what is there by then.
  if (VariblesGlobal::Level <= kBoatLevel) VariblesGlobal::Level = kBoatLevel;
  SaveLoadG::SaveData();
  // Must be set before the ending loads: Game2Canoe::Start reads it and removes the boat unless it
  // is 0.
  VariblesGlobal::game2_Final = 0;  // the ending shows the boat
  CreatePanel(w, loadingOverlay, kLoadingOverlayName, messages.canvas.Get());
  SoundComplete();
  w.LoadScene(kEndingScene);
}

void canoe::SoundComplete() { PlaySound(GetWorld(), completeSound); }

}  // namespace game
