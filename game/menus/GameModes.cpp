/*
 * Runs the mode screen: it shows the coin balance kept in the preferences, adds coins for a
 * rewarded advertisement and starts the level in one of two modes. A start button only records the
 * request; Update then counts the delay and loads the scene. Start sets the classic mode, which
 * SelectGhost later overrides.
 */
#include "game/menus/GameModes.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/PreferenceStore.h"
#include "game/core/Advertising.h"
#include "game/core/VariblesGlobal.h"
#include "game/menus/MenuScenes.h"

#include <climits>

namespace game {

void GameModes::Bind(engine::TypeBuilder<GameModes>& t) {
  t.Field("sceneNum", &GameModes::sceneNum)
      .Field("dollar", &GameModes::dollar)
      .Field("internetCheck", &GameModes::internetCheck)
      .Field("lockimg", &GameModes::lockimg)
      .Field("ghost_btn", &GameModes::ghost_btn)
      .Field("NameChapter", &GameModes::NameChapter)
      .Field("state", &GameModes::state)
      .Field("timerLoad", &GameModes::timerLoad)
      .Field("rewardButton", &GameModes::rewardButton)
      .Field("ClickStart", &GameModes::ClickStart)
      .Method("StartGame", &GameModes::StartGame)
      .Method("SelectGhost", &GameModes::SelectGhost)
      .Method("Get100Coin", &GameModes::Get100Coin)
      .Method("ok_Button", &GameModes::ok_Button)
      .Method("BackMenu", &GameModes::BackMenu)
      .Method("Reward", &GameModes::Reward)
      .Method("failedToEarn", &GameModes::failedToEarn);
}

// A missing key counts as 0 coins, which is why SelectGhost can spend the whole balance by
// deleting the key.
int GameModes::Balance() { return engine::Prefs().GetInt(kCoinKey, 0); }

void GameModes::Start() {
  ClickStart = false;
  int balance = Balance();
  ShowBalance(balance);
  // With 200 coins the button stays disabled; with 300 or more it can be clicked.
  if (ghost_btn) ghost_btn->interactable = balance >= kGhostPrice;
  // 1 is the classic mode and 0 the ghost mode. Setting it here keeps an earlier ghost choice from
  // carrying over into a plain start.
  VariblesGlobal::GameMode = 1;
}

void GameModes::Update() {
  if (!ClickStart) return;
  if (!NameChapter.empty()) {
    state = 1;
    timerLoad += GetWorld().time.deltaTime();
  }
  // Once, on the first frame past the delay, however often a start button was pressed.
  if (timerLoad > kStartDelay && state == 1) {
    state = 2;
    GetWorld().LoadScene(sceneNum);
  }
}

void GameModes::StartGame() { startMethod(); }

void GameModes::SelectGhost() {
  engine::Prefs().DeleteKey(kCoinKey);
  if (lockimg) lockimg->SetActive(false);
  VariblesGlobal::GameMode = 0;
  startMethod();
}

void GameModes::startMethod() {
  RequestInterstitial();
  ClickStart = true;
  // Update counts the delay only while this name is not empty; ClickStart alone would not run the
  // timer.
  NameChapter = "level 1";
}

void GameModes::Get100Coin() {
  // The manager may answer after this screen is gone; the answer is then dropped.
  engine::Ref<GameModes> self(this);
  RequestRewardedAd([self] { if (self) self->Reward(); },
                    [self] { if (self) self->failedToEarn(); });
}

void GameModes::Reward() {
  if (rewardButton) rewardButton->SetActive(false);
  int before = Balance();
  // The limit is tested before adding, as the sum could overflow an int. A balance of 200 becomes
  // 300; one within 100 of INT_MAX stops at INT_MAX.
  int balance = before > INT_MAX - kReward ? INT_MAX : before + kReward;
  engine::Prefs().SetInt(kCoinKey, balance);
  ShowBalance(balance);
  // Balances step by 100 from 0: the button becomes clickable on the way through 300.
  if (balance == kGhostPrice && ghost_btn) ghost_btn->interactable = true;
}

void GameModes::failedToEarn() {
  // The notice stays up until ok_Button hides it.
  if (internetCheck) internetCheck->SetActive(true);
}

void GameModes::ok_Button() {
  if (internetCheck) internetCheck->SetActive(false);
}

void GameModes::BackMenu() { GetWorld().LoadScene(kMainMenuScene); }

void GameModes::ShowBalance(int balance) {
  if (dollar) dollar->text = std::to_string(balance);
}

}  // namespace game
