// The main menu's opening walker: it walks to the bench under the black bars, then the bars and
// the walker go; leaving the menu early does not leave the overlay's flag set for the level.
#include "game/menus/PromoStart.h"

#include "engine/anim/Animator.h"
#include "tests/game/menus/MenuTestSupport.h"

namespace game {
namespace {

using menus_test::MenuTest;

class PromoStartTest : public MenuTest {};

TEST_F(PromoStartTest, TheWalkerReachesTheBenchThenTheBarsAndTheWalkerGo) {
  Load("MainMenu");
  ASSERT_NE(W().Find("PromoWalker"), nullptr);
  EXPECT_EQ(VariblesGlobal::tCanvasBlood, 1);
  engine::GameObject* bars = W().Find("CanvasBlack");
  ASSERT_NE(bars, nullptr);
  EXPECT_EQ(bars->transform.Parent(), &W().Find("Canvas")->transform);
  EXPECT_EQ(W().Find("PromoFigure")->GetComponentInChildren<engine::Animator>()->ActiveState(), "walk");

  float seconds = 0;
  while (W().Find("PromoWalker") && seconds < 30) {
    RunSeconds(0.25f);
    seconds += 0.25f;
  }
  ASSERT_EQ(W().Find("PromoWalker"), nullptr) << "it never arrived";
  EXPECT_GT(seconds, 4.0f) << "it walked there rather than starting beside it";
  EXPECT_EQ(VariblesGlobal::tCanvasBlood, 0);
  EXPECT_EQ(W().Find("CanvasBlack"), nullptr);
  EXPECT_NE(W().Find("benchCushion782q1"), nullptr);
}

TEST_F(PromoStartTest, LeavingTheMenuBeforeTheWalkerArrivesTakesTheFlagDown) {
  Load("MainMenu");
  ASSERT_EQ(VariblesGlobal::tCanvasBlood, 1);
  W().LoadScene("gamemodes");
  Step();
  EXPECT_EQ(VariblesGlobal::tCanvasBlood, 0);
}

}  // namespace
}  // namespace game
