// The pause of a level: the clock and the sound stop and come back as they were, Esc pauses,
// the world takes no presses meanwhile, and leaving the level while paused does not leave the
// game stopped.
#include "game/menus/PauseMenu.h"

#include "engine/core/EventLog.h"
#include "tests/game/menus/MenuTestSupport.h"

namespace game {
namespace {

using menus_test::MenuTest;

class PauseMenuTest : public MenuTest {
 protected:
  void SetUp() override {
    VariblesGlobal::GameMode = 0;  // nobody catches the player while the test pauses
    Load("level1");
  }
  PauseMenu& Pause() { return *W().Find("PauseMenu")->GetComponent<PauseMenu>(); }
};

TEST_F(PauseMenuTest, PausingStopsTimeAndSoundAndResumingRestoresWhatWasCurrent) {
  W().time.timeScale = 0.5f;
  engine::AudioListener::SetVolume(0.7f);
  Click("PauseMenu");
  EXPECT_TRUE(Pause().m_Paused);
  EXPECT_EQ(W().time.timeScale, 0.0f);
  EXPECT_EQ(engine::AudioListener::Volume(), 0.0f);
  EXPECT_TRUE(W().Find("PausePanel") != nullptr);
  float frozen = W().time.time();
  Step(60);
  EXPECT_EQ(W().time.time(), frozen);

  Click("ButtonResume");
  EXPECT_FALSE(Pause().m_Paused);
  EXPECT_EQ(W().time.timeScale, 0.5f);
  EXPECT_EQ(engine::AudioListener::Volume(), 0.7f);
  EXPECT_EQ(W().Find("PausePanel"), nullptr);
  Step(10);
  EXPECT_GT(W().time.time(), frozen);
}

TEST_F(PauseMenuTest, TheToggleOnlyActsFromTheOtherState) {
  PauseMenu& pause = Pause();
  pause.OnMenuStatusChange();  // toggle off, not paused: nothing
  EXPECT_FALSE(pause.m_Paused);
  EXPECT_EQ(W().time.timeScale, 1.0f);
  pause.MenuOn();
  W().time.timeScale = 0.25f;  // something else changed it meanwhile
  pause.MenuOn();              // a second pause would remember the stopped values
  pause.MenuOff();
  EXPECT_EQ(W().time.timeScale, 0.25f) << "MenuOn remembers what was current each time";
}

TEST_F(PauseMenuTest, EscPausesAndTheCursorStaysFreeWhilePaused) {
  engine::Input::SetKey(engine::Key::Escape, true);
  Step();
  engine::Input::SetKey(engine::Key::Escape, false);
  Step();
  EXPECT_TRUE(Pause().m_Paused);
  engine::Cursor::SetLocked(true);
  Step();
  EXPECT_FALSE(engine::Cursor::Locked());
}

TEST_F(PauseMenuTest, WhilePausedAClickReachesThePanelButNotTheWorldBehindIt) {
  // The bedroom door, within reach, in the middle of the view.
  Play("teleport DoorBedroom\nlook DoorBedroom\nwait 0.5\n");
  const engine::Vec2 middle(float(W().screen.width) * 0.5f, float(W().screen.height) * 0.5f);
  auto click = [&] {
    engine::Input::PointerDown(0, middle);
    Step();
    engine::Input::PointerUp(0, middle);
    Step();
  };
  Click("PauseMenu");
  click();  // lands on the pause card's settings button
  EXPECT_NE(W().Find("PanelSetup"), nullptr) << "the panel got the click";
  Play("expect not DoorBedroom.Open\n");
  Click("ButtonCloseSetup");
  Click("ButtonResume");
  click();  // the same click with the game running opens the door
  Play("expect DoorBedroom.Open\n");
}

TEST_F(PauseMenuTest, LeavingTheLevelWhilePausedLeavesTheClockRunning) {
  Click("PauseMenu");
  Click("ButtonPauseMainMenu");
  Step();
  EXPECT_EQ(SceneName(), "MainMenu");
  EXPECT_EQ(W().time.timeScale, 1.0f);
  EXPECT_EQ(engine::AudioListener::Volume(), 1.0f);
}

TEST_F(PauseMenuTest, GivingUpLeadsToTheGameOverScene) {
  Click("PauseMenu");
  Click("ButtonGiveUp");
  Step();
  EXPECT_EQ(SceneName(), "gameover");
  EXPECT_EQ(W().time.timeScale, 1.0f);
}

}  // namespace
}  // namespace game
