// Menus by keyboard and gamepad: the selection moves to the nearest control that way, Tab runs
// through them, Enter presses, Esc presses the menu's cancel and is used up; only the topmost
// menu listens, and without one the keys are left to the game.
#include "engine/ui/UiNavigation.h"

#include "engine/ui/MenuScope.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using ui_test::UiWorldTest;

namespace {

// Works on a scene with a menu, a dialog that starts switched off and a button outside both.
// Objects named for what they count hold the number of presses, so a test can tell a control being
// selected from one being pressed.
class UiNavigationTest : public UiWorldTest {
 protected:
  UiNavigationTest() : UiWorldTest("menu") {}
  // Down and up happen before the frame runs, so the press must be remembered until that frame.
  // GetKeyDown still reports it afterwards, which is how tests see whether a menu used it up.
  void Tap(Key key) {
    Input::SetKey(key, true);
    Input::SetKey(key, false);
    w.Run(1);
  }
  // An empty name stands for no selection.
  std::string Selected() {
    GameObject* s = Events().SelectedObject();
    return s ? s->Name() : "";
  }
  int Count(const char* counter) { return Object(counter).GetComponent<testing_support::LifecycleProbe>()->clicks; }
  // The frame around the selection is the draw item that has neither an image nor a text.
  bool FrameDrawn() {
    for (const UiDrawItem& item : Events().Layout().DrawList()) {
      if (!item.image && !item.text) return true;
    }
    return false;
  }
};

TEST_F(UiNavigationTest, ArrowsGoToTheNearestControlThatWaySkippingThoseThatTakeNoPresses) {
  EXPECT_EQ(Selected(), "");
  EXPECT_FALSE(FrameDrawn());
  Tap(Key::Down);  // the first key lands on the menu's first control
  EXPECT_EQ(Selected(), "TopLeft");
  EXPECT_TRUE(FrameDrawn());
  struct Step {
    Key key;
    const char* to;
  };
  // Each step starts from where the one before ended. A key with no control that way leaves the
  // selection alone, as Right does on TopRight.
  for (Step s : {Step{Key::Right, "TopRight"}, Step{Key::Right, "TopRight"},  // nothing further right
                 // BottomRight, right under it, takes no presses: the centred Back beats the
                 // diagonal BottomLeft
                 Step{Key::Down, "Back"}, Step{Key::Up, "BottomLeft"}, Step{Key::Up, "TopLeft"},
                 Step{Key::Left, "TopLeft"}}) {
    Tap(s.key);
    EXPECT_EQ(Selected(), s.to) << KeyName(s.key);
  }
}

TEST_F(UiNavigationTest, TabRunsThroughTheMenuInOrderAndShiftTabBack) {
  Tap(Key::Tab);
  EXPECT_EQ(Selected(), "TopLeft");
  Tap(Key::Tab);
  EXPECT_EQ(Selected(), "TopRight");
  // BottomRight takes no presses, so Tab passes over it as the arrows do.
  Tap(Key::Tab);
  EXPECT_EQ(Selected(), "BottomLeft");
  Tap(Key::Tab);
  EXPECT_EQ(Selected(), "Back") << "round to the start";
  // Held across the whole tap, because the direction is decided while Tab is handled in the frame.
  Input::SetKey(Key::LeftShift, true);
  Tap(Key::Tab);
  Input::SetKey(Key::LeftShift, false);
  EXPECT_EQ(Selected(), "BottomLeft");
}

TEST_F(UiNavigationTest, EnterPressesTheSelectionAndEscPressesCancelAndIsUsedUp) {
  Tap(Key::Enter);  // nothing marked yet: the first Enter only shows where the selection is
  EXPECT_EQ(Selected(), "TopLeft");
  EXPECT_EQ(Count("Pressed"), 0);
  // The selection is marked by now, so this Enter presses it, and Space below does the same.
  Tap(Key::Enter);
  EXPECT_EQ(Count("Pressed"), 1);
  Tap(Key::Space);
  EXPECT_EQ(Count("Pressed"), 2);

  Tap(Key::Escape);
  EXPECT_EQ(Count("BackPressed"), 1);
  EXPECT_FALSE(Input::GetKeyDown(Key::Escape)) << "the menu used the press up: the game does not see it";
}

TEST_F(UiNavigationTest, OnlyTheTopmostMenuListensAndANewMenuTakesTheSelectionAtOnce) {
  Tap(Key::Down);
  Object("Dialog").SetActive(true);
  w.Run(1);
  EXPECT_EQ(Selected(), "DialogSwitch") << "the keys carry on in the dialog";
  // The arrows move among the dialog's controls; Down then finds nothing in the dialog and does
  // not reach into the menu below it.
  Tap(Key::Right);
  EXPECT_EQ(Selected(), "DialogClose");
  Tap(Key::Down);
  EXPECT_EQ(Selected(), "DialogClose") << "the menu under it is out of reach";
  Tap(Key::Left);
  Tap(Key::Enter);
  EXPECT_TRUE(Object("DialogSwitch").GetComponent<Toggle>()->IsOn()) << "Enter flips a toggle";
  // Closing the dialog hands the selection back to the control the menu had before.
  Object("Dialog").SetActive(false);
  w.Run(1);
  EXPECT_EQ(Selected(), "TopLeft");
}

TEST_F(UiNavigationTest, APointerPressHidesTheFrameAndWithoutAMenuTheKeysAreTheGames) {
  Tap(Key::Down);
  ASSERT_TRUE(FrameDrawn());
  // The pointer moves the selection as well, but the frame is for keyboard users and goes away.
  Click(Centre("TopRight"));
  EXPECT_EQ(Selected(), "TopRight");
  EXPECT_FALSE(FrameDrawn());

  Object("Menu").SetActive(false);
  w.Run(1);
  // Clears what the click selected, so an empty name below shows that the keys chose nothing.
  Events().SetSelectedObject(nullptr);
  Tap(Key::Down);
  Tap(Key::Enter);
  EXPECT_EQ(Selected(), "") << "the button outside any menu is not reached";
  EXPECT_EQ(Count("HudPressed"), 0);
  Tap(Key::Escape);
  EXPECT_TRUE(Input::GetKeyDown(Key::Escape)) << "left for the game (the pause)";
}

TEST_F(UiNavigationTest, TheStickStepsOncePerFlick) {
  Tap(Key::Down);
  ASSERT_EQ(Selected(), "TopLeft");
  // Mostly to the right, so the small upward part is ignored.
  Input::SetGamepadStick(Vec2(0.9f, 0.1f));
  w.Run(1);
  EXPECT_EQ(Selected(), "TopRight");
  w.Run(5);  // held: no more steps
  // The stick swings straight from right to down without passing through the centre, and still
  // counts as a new step.
  Input::SetGamepadStick(Vec2(0.3f, -0.9f));
  w.Run(1);
  EXPECT_EQ(Selected(), "Back") << "a new direction is a new flick";
  // Back at the centre, the stick is ready for the next flick.
  Input::SetGamepadStick(Vec2(0, 0));
  w.Run(1);
  Input::SetGamepadStick(Vec2(0, 0.8f));
  w.Run(1);
  EXPECT_EQ(Selected(), "BottomLeft");
  Input::SetGamepadStick(Vec2(0, 0.5f));  // under the step: nothing
  w.Run(1);
  EXPECT_EQ(Selected(), "BottomLeft");
}

TEST_F(UiNavigationTest, APromptOverPlayLeavesTheArrowsAndSpaceToTheGame) {
  // Set before the dialog is switched on, so it does not take the selection when it appears.
  Object("Dialog").GetComponent<MenuScope>()->overPlay = true;
  Object("Dialog").SetActive(true);
  w.Run(1);
  Tap(Key::Down);
  Tap(Key::Space);
  EXPECT_EQ(Selected(), "") << "walking and jumping do not touch the prompt";
  EXPECT_TRUE(Input::GetKeyDown(Key::Space)) << "the jump is the game's";
  // Tab is not a key of play here, so it still reaches the prompt, and Enter then presses what it
  // selected.
  Tap(Key::Tab);
  EXPECT_EQ(Selected(), "DialogSwitch");
  Tap(Key::Enter);
  EXPECT_TRUE(Object("DialogSwitch").GetComponent<Toggle>()->IsOn());
}

TEST_F(UiNavigationTest, TheNeighbourIsTheNearestAlongTheWayWithTheDistanceAcrossCountingTwice) {
  // A square of 20 by 20 around the given point, so the distances between items are those of their
  // centres.
  auto item = [](float x, float y) {
    UiNavItem i;
    i.rect = {Vec2(x - 10, y - 10), Vec2(x + 10, y + 10)};
    return i;
  };
  // Controls need distinct identities: the control pointer stands for one.
  Selectable dummies[4];
  UiNavItem from = item(0, 0), straight = item(300, 0), near = item(100, 150), behind = item(-50, 0);
  from.control = &dummies[0];
  straight.control = &dummies[1];
  near.control = &dummies[2];
  behind.control = &dummies[3];
  // The starting item is in the list too and must not be chosen as its own neighbour.
  std::vector<const UiNavItem*> all = {&from, &straight, &near, &behind};
  // straight: 300 + 0; near: 100 + 2 * 150 = 400
  EXPECT_EQ(UiNavigation::Neighbour(from, Vec2(1, 0), all), &straight);
  // Upwards near costs 150 + 2 * 100 = 350, while straight lies level with the start and is no
  // candidate.
  EXPECT_EQ(UiNavigation::Neighbour(from, Vec2(0, 1), all), &near);
  EXPECT_EQ(UiNavigation::Neighbour(from, Vec2(-1, 0), all), &behind);
  // No item lies below the start, and the answer is null rather than the nearest in some other
  // direction.
  EXPECT_EQ(UiNavigation::Neighbour(from, Vec2(0, -1), all), nullptr);
}

}  // namespace
