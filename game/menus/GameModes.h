#pragma once
// The game-mode screen: start in the classic mode, or in the ghost mode (nobody sees the player)
// for the whole coin balance once it holds at least 300. Coins come only from rewarded
// advertisements, 100 for each one watched to the end, one per visit of the screen. A start
// loads the level once, one second after the button.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string>

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class GameModes : public engine::Behaviour {
 public:
  static constexpr const char* kCoinKey = "lock";
  static constexpr int kGhostPrice = 300;
  static constexpr int kReward = 100;
  static constexpr float kStartDelay = 1.0f;  // seconds from the button to the load

  int sceneNum = 3;                             // the scene a start loads
  engine::Ref<engine::Text> dollar;             // shows the coin balance
  engine::Ref<engine::GameObject> internetCheck;  // "no advertisement could be played"
  engine::Ref<engine::GameObject> lockimg;      // the padlock over the ghost button
  engine::Ref<engine::Button> ghost_btn;        // clickable with enough coins
  std::string NameChapter;                      // "" until a start, then "level 1"
  int state = 0;                                // 0 idle, 1 waiting to load, 2 load requested
  float timerLoad = 0.0f;                       // seconds since the start was asked for
  engine::Ref<engine::GameObject> rewardButton;   // offers coins for a video
  bool ClickStart = false;                      // a start was asked for

  static void Bind(engine::TypeBuilder<GameModes>& t);

  void Start() override;
  void Update() override;

  // Starts in the current mode (classic unless the ghost was chosen).
  void StartGame();
  // Spends the whole balance and starts in the ghost mode.
  void SelectGhost();
  // Asks for a rewarded advertisement: Reward when it was watched, failedToEarn when none is
  // ready.
  void Get100Coin();
  void ok_Button();
  // Back to the main menu.
  void BackMenu();

  void Reward();
  void failedToEarn();

  static int Balance();

 private:
  void startMethod();
  void ShowBalance(int balance);
};

}  // namespace game
