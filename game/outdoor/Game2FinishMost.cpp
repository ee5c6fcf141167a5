#include "game/outdoor/Game2FinishMost.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/core/SaveLoadG.h"
#include "game/core/SceneLookup.h"
#include "game/core/VariblesGlobal.h"

namespace game {

namespace {
constexpr const char* kLoadingOverlay = "UI/PanelLoad";
constexpr const char* kLoadingOverlayName = "PanelLoad";
constexpr int kBridgeLevel = 2;  // the progress level both chapter-2 escapes reach
}  // namespace

void Game2FinishMost::Bind(engine::TypeBuilder<Game2FinishMost>& t) {
  t.FindsObject("Canvas", &Game2FinishMost::canvas)
      .UsesResource(kLoadingOverlay, &Game2FinishMost::loadingOverlay)
      .UsesResource(kCompleteSound, &Game2FinishMost::completeSound);
}

void Game2FinishMost::OnPlayerEnters() {
  if (escaped) return;
  escaped = true;
  engine::World& w = GetWorld();
  VariblesGlobal::Achievement2 = 1;
  if (VariblesGlobal::Level <= kBridgeLevel) VariblesGlobal::Level = kBridgeLevel;
  SaveLoadG::SaveData();
  VariblesGlobal::game2_Final = 1;  // the ending shows the walk over the bridge
  CreatePanel(w, loadingOverlay, kLoadingOverlayName, canvas.Get());
  PlaySound(w, completeSound);
  // The ending scene: it holds both endings and picks the bridge's by game2_Final.
  w.LoadScene(kEndingScene);
}

}  // namespace game
