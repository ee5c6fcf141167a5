/*
 * Shows two panels in turn, driven by two timers that both count from the start of the scene.
 * Start fills the labels and hides the panels; Update moves State from 0 to 1 to 2, and the music
 * fades only while State is 1. The two button methods are bound by name and leave the ending, for
 * the main menu or the store page.
 */
#include "game/outdoor/Game2FinishPromo.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/core/SceneLookup.h"
#include "game/core/VariblesGlobalText.h"
#include "game/menus/StorePage.h"

#include <algorithm>

namespace game {

namespace {
constexpr const char* kLoadingOverlay = "UI/PanelLoad";
constexpr const char* kLoadingOverlayName = "PanelLoad";

// A label that was not found is passed as null and skipped.
void SetLabel(engine::Text* label, const std::string& text) {
  if (label) label->text = text;
}
}  // namespace

void Game2FinishPromo::Bind(engine::TypeBuilder<Game2FinishPromo>& t) {
  t.Field("Panel1", &Game2FinishPromo::Panel1)
      .Field("Panel2", &Game2FinishPromo::Panel2)
      .Field("Timer1", &Game2FinishPromo::Timer1)
      .Field("Timer2", &Game2FinishPromo::Timer2)
      .Field("State", &Game2FinishPromo::State)
      .Method("ButtonMainMenu", &Game2FinishPromo::ButtonMainMenu)
      .Method("RateGame", &Game2FinishPromo::RateGame)
      .FindsObject("TextRate", &Game2FinishPromo::rateLabel)
      .FindsObject("TextMain", &Game2FinishPromo::mainMenuLabel)
      .FindsObject("FinishText", &Game2FinishPromo::finishLabel)
      .FindsObject("Finish1", &Game2FinishPromo::music1)
      .FindsObject("Finish2", &Game2FinishPromo::music2)
      .FindsObject("Canvas", &Game2FinishPromo::canvas)
      .UsesResource(kLoadingOverlay, &Game2FinishPromo::loadingOverlay);
}

void Game2FinishPromo::Start() {
  SetLabel(rateLabel.Get(), VariblesGlobalText::Text30);
  SetLabel(mainMenuLabel.Get(), VariblesGlobalText::Text31);
  SetLabel(finishLabel.Get(), VariblesGlobalText::Text29);
  // Overrides any value bound to the field, so the sequence begins with nothing shown.
  State = 0;
  if (Panel1) Panel1->SetActive(false);
  if (Panel2) Panel2->SetActive(false);
}

void Game2FinishPromo::Update() {
  float dt = GetWorld().time.deltaTime();
  Timer1 -= dt;
  if (Timer1 < 0.0f && State == 0) {
    State = 1;
    if (Panel1) Panel1->SetActive(true);
  }
  // State is 1 from 18 s to 25 s, which leaves the fade about 7 s.
  if (State == 1) FadeMusic(dt);
  // The choices come at 25 s, but only ever after the win panel.
  Timer2 -= dt;
  // State may have become 1 just above, so one very long frame that passes both timers shows both
  // panels at once.
  if (Timer2 < 0.0f && State == 1) {
    State = 2;
    if (Panel2) Panel2->SetActive(true);
  }
}

void Game2FinishPromo::FadeMusic(float dt) {
  for (engine::AudioSource* music : {music1.Get(), music2.Get()}) {
    // Volume drops by 1 per second and stops at 0: music at 0.5 is silent after half a second.
    if (music) music->volume = std::max(0.0f, music->volume - dt);
  }
}

void Game2FinishPromo::ButtonMainMenu() {
  engine::World& w = GetWorld();
  CreatePanel(w, loadingOverlay, kLoadingOverlayName, canvas.Get());
  w.LoadScene(kMainMenuScene);
}

// The result is not looked at: when the page cannot be opened, the choices simply stay up.
void Game2FinishPromo::RateGame() { OpenStorePage(); }

}  // namespace game
