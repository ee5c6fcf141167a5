// The on-screen controls besides movement: crouch and stand, the drink button, the leave-hiding
// button, the breathing camera warning, the info box's life and the opening bars.
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/player/CanvasBlack.h"
#include "game/player/IcoBankaEnergy.h"
#include "game/player/IcoCamera.h"
#include "game/player/IcoDown.h"
#include "game/player/ShowMe.h"
#include "game/player/infoboxText.h"
#include "game/player/pickups/BankaEnergy.h"
#include "game/player/InfoBox.h"
#include "tests/game/player/InteractionTestSupport.h"

namespace game::interaction_test {
namespace {

using engine::Vec3;

class ActionIconsTest : public InteractionTest {
 protected:
  void Click(const std::string& button) {
    ASSERT_TRUE(Obj(button)->ActiveInHierarchy()) << button;
    Press(IconCentre(button));
    Release(IconCentre(button));
  }
  engine::CharacterController& Controller() {
    return *Player()->GetComponent<engine::CharacterController>();
  }
};

TEST_F(ActionIconsTest, CrouchingTwiceMovesTheDropPointOnceAndStandingUpLiftsThePlayer) {
  EXPECT_TRUE(VariblesGlobal::PositionUP);
  EXPECT_FALSE(Obj("IcoUp")->ActiveSelf());
  Vec3 drop = DropPoint();
  Click("IcoDown");
  EXPECT_FALSE(VariblesGlobal::PositionUP);
  EXPECT_FLOAT_EQ(Controller().height, 0.2f);
  EXPECT_NEAR(DropPoint().y - drop.y, 0.7f, 1e-5f);
  EXPECT_TRUE(Obj("IcoUp")->ActiveSelf());
  EXPECT_FALSE(Obj("IcoDown")->ActiveSelf());
  // The crouch button is gone now; a second crouch (from code) changes nothing.
  Obj("icoDownUp")->GetComponent<IcoDown>()->HumanDown();
  EXPECT_NEAR(DropPoint().y - drop.y, 0.7f, 1e-5f);

  Vec3 body = Player()->transform.Position();
  Click("IcoUp");
  EXPECT_TRUE(VariblesGlobal::PositionUP);
  EXPECT_FLOAT_EQ(Controller().height, 1.8f);
  EXPECT_TRUE(Controller().Enabled());
  EXPECT_NEAR(DropPoint().y - (drop.y + (Player()->transform.Position().y - body.y)), 0.0f, 1e-4f)
      << "the drop point is back at hand height";
  EXPECT_TRUE(Obj("IcoDown")->ActiveSelf());
  EXPECT_FALSE(Obj("IcoUp")->ActiveSelf());
}

TEST_F(ActionIconsTest, StandingUpLiftsThePlayerByOneMetreWithTheControllerOff) {
  auto* icon = Obj("icoDownUp")->GetComponent<IcoDown>();
  icon->HumanDown();
  Vec3 body = Player()->transform.Position();
  icon->HumanUp();
  EXPECT_NEAR(Player()->transform.Position().y, body.y + 1.0f, 1e-5f);
  EXPECT_TRUE(Controller().Enabled());
  // Standing up while standing only states the posture again.
  VariblesGlobal::PositionUP = false;
  Vec3 now = Player()->transform.Position();
  icon->HumanUp();
  EXPECT_TRUE(VariblesGlobal::PositionUP);
  EXPECT_EQ(Player()->transform.Position(), now);
}

TEST_F(ActionIconsTest, DrinkingUsesACanOnlyWhenNoDrinkActsAndTheLastCanTakesTheButton) {
  Obj("BankaEnergy1")->GetComponent<BankaEnergy>()->TakeObject();
  Frames(1);
  ASSERT_NE(w->Find("IcoBankaEnergy"), nullptr);
  w->Find("IcoBankaEnergy")->GetComponent<IcoBankaEnergy>()->StartEnergy();
  EXPECT_EQ(VariblesGlobal::BankaEnergy, 0);
  EXPECT_FLOAT_EQ(VariblesGlobal::BankaEnergyTime, 60.0f);
  EXPECT_EQ(Created("Sound/SoundDrink"), 1);
  EXPECT_EQ(Obj("TextBankaEnergy")->GetComponent<engine::Text>()->text, "0");
  EXPECT_TRUE(Obj("IcoBankaEnergy")->IsDestroyPending());
  Frames(1);
  EXPECT_EQ(w->FindIncludingInactive("IcoBankaEnergy"), nullptr) << "the last can took the button";

  // A new can brings the button back; it shows the count at its start.
  Obj("BankaEnergy2")->GetComponent<BankaEnergy>()->TakeObject();
  Frames(1);
  ASSERT_NE(w->Find("IcoBankaEnergy"), nullptr);
  EXPECT_EQ(Obj("TextBankaEnergy")->GetComponent<engine::Text>()->text, "1");
  // The first drink still acts: the button does nothing.
  Click("IcoBankaEnergy");
  EXPECT_EQ(VariblesGlobal::BankaEnergy, 1);
  EXPECT_EQ(Created("Sound/SoundDrink"), 1);
  EXPECT_NE(w->Find("IcoBankaEnergy"), nullptr);
}

TEST_F(ActionIconsTest, LeavingTheHidingPlaceSwitchesItsCameraOffAndRemovesTheButton) {
  engine::GameObject* hideCam = w->CreateObject("CameraCabinet");
  auto* cam = hideCam->AddComponent<engine::Camera>();
  cam->depth = 5;
  engine::GameObject* button = w->CreateObject("icoShowMe");
  auto* showMe = button->AddComponent<ShowMe>();
  showMe->Cam = cam;
  VariblesGlobal::PlayerHide = 1;
  showMe->ShowMePls();
  Frames(1);
  EXPECT_EQ(VariblesGlobal::PlayerHide, 0);
  EXPECT_FALSE(cam->Enabled());
  EXPECT_EQ(w->FindIncludingInactive("icoShowMe"), nullptr);
  EXPECT_EQ(engine::Camera::Drawing(), View());
  // A button made without a camera still lets the player out.
  engine::GameObject* bare = w->CreateObject("icoShowMe");
  VariblesGlobal::PlayerHide = 1;
  bare->AddComponent<ShowMe>()->ShowMePls();
  EXPECT_EQ(VariblesGlobal::PlayerHide, 0);
}

TEST_F(ActionIconsTest, TheCameraWarningBreathesBetween140And180PixelsAt70PerSecond) {
  engine::GameObject* icon = w->CreateObject("IcoCamera");
  icon->transform.SetParent(&Obj("Canvas")->transform, false);
  icon->AddComponent<engine::RectTransform>();
  auto* breathing = icon->AddComponent<IcoCamera>();
  float smallest = 1e9f, largest = 0;
  bool grew = false;
  float last = breathing->Size;
  for (int i = 0; i < 400; ++i) {  // 4 s: more than three half-breaths of 4/7 s
    Frames(1);
    smallest = std::min(smallest, breathing->Size);
    largest = std::max(largest, breathing->Size);
    grew = grew || breathing->Size > last;
    last = breathing->Size;
  }
  EXPECT_TRUE(grew);
  EXPECT_GE(smallest, 140.0f - 0.71f);
  EXPECT_LE(largest, 180.0f + 0.71f);
  EXPECT_GT(largest, 179.0f);
  EXPECT_NEAR(std::abs(breathing->SizePlus), 70.0f * kDt, 1e-5f);
  // The rectangle follows the size of the frame before.
  Frames(1);
  float shown = icon->GetComponent<engine::RectTransform>()->sizeDelta.x;
  EXPECT_NEAR(shown, breathing->Size - breathing->SizePlus, 1e-4f);
}

TEST_F(ActionIconsTest, TheInfoBoxShowsTheWaitingTextAndLivesFiveSeconds) {
  ASSERT_TRUE(Message("Hello there"));
  EXPECT_FALSE(Message("Dropped"));
  Frames(1);
  engine::GameObject* box = w->Find("infobox");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->transform.Parent(), &Obj("Canvas")->transform);
  EXPECT_EQ(Obj("infoboxText")->GetComponent<engine::Text>()->text, "Hello there");
  float left = box->GetComponent<infoboxText>()->TimeLeft;
  EXPECT_NEAR(left, 5.0f - kDt, 1e-5f);
  w.RunSeconds(left - 0.05f, kDt);
  EXPECT_NE(w->Find("infobox"), nullptr);
  Frames(6);
  EXPECT_EQ(w->Find("infobox"), nullptr);
}

TEST_F(ActionIconsTest, ACatchEndsTheInfoBoxAtOnce) {
  ASSERT_TRUE(Message("Before the catch"));
  Frames(10);
  ASSERT_NE(w->Find("infobox"), nullptr);
  VariblesGlobal::tCanvasBlood = 1;  // the kick
  Frames(1);
  EXPECT_EQ(w->Find("infobox"), nullptr);
  // While the blood shows no message gets on screen; after the respawn they do again.
  Message("During the catch");
  Frames(1);
  EXPECT_EQ(w->Find("infobox"), nullptr);
  VariblesGlobal::tCanvasBlood = 0;
  ASSERT_TRUE(Message("After the respawn"));
  Frames(10);
  EXPECT_NE(w->Find("infobox"), nullptr);
}

class CanvasBlackTest : public InteractionTest {
 protected:
  // Loads the level again on a screen of that height (the bars read it at their start).
  void Screen(int height) {
    w->screen.height = height;
    w->screen.width = height * 16 / 9;
    ASSERT_TRUE(w->LoadSceneNow("hands"));
    Frames(1);
  }
  CanvasBlack& Bar(const char* name) { return *Obj(name)->GetComponent<CanvasBlack>(); }
  int Titles() {
    int n = 0;
    for (engine::GameObject* o : w->AllObjects()) n += o->Name() == "Chapter1";
    return n;
  }
};

TEST_F(CanvasBlackTest, TheBarsMoveAtAThirtiethOfTheScreenHeightPerSecond) {
  struct Case {
    int height;
    float speed;
  };
  for (Case c : {Case{1080, 36.0f}, Case{1079, 35.0f}, Case{720, 24.0f}}) {
    SCOPED_TRACE(c.height);
    Screen(c.height);
    EXPECT_EQ(Bar("BarTop").Speed, c.speed);
    EXPECT_EQ(Bar("BarBottom").Speed, c.speed);
    // One second: each bar moved its speed in screen pixels, top down and bottom up.
    float top = Obj("BarTop")->transform.Position().y;
    float bottom = Obj("BarBottom")->transform.Position().y;
    w.RunSeconds(1.0f, kDt);
    EXPECT_NEAR(top - Obj("BarTop")->transform.Position().y, c.speed, 0.05f);
    EXPECT_NEAR(Obj("BarBottom")->transform.Position().y - bottom, c.speed, 0.05f);
  }
}

TEST_F(CanvasBlackTest, TheBarsShowOneTitleWhenTheyArrive) {
  EXPECT_EQ(Titles(), 0);
  // 150 reference pixels at 36 per second: a little over 4 s.
  w.RunSeconds(4.0f, kDt);
  EXPECT_EQ(Titles(), 0);
  w.RunSeconds(0.3f, kDt);
  // Both bars arrive in the same frame; the title is made once.
  EXPECT_EQ(Titles(), 1);
  EXPECT_EQ(Created("UI/Chapter1"), 1);
  EXPECT_TRUE(Bar("BarTop").StateChapter);
  EXPECT_TRUE(Bar("BarBottom").StateChapter);
  EXPECT_LE(std::abs(Obj("BarTop")->transform.LocalPosition().y), 4.0f);
  EXPECT_LE(std::abs(Obj("BarBottom")->transform.LocalPosition().y), 4.0f);
  engine::GameObject* title = w->Find("Chapter1");
  EXPECT_EQ(title->transform.Parent(), &Obj("CanvasBlack")->transform);
  w.RunSeconds(7.0f, kDt);
  EXPECT_EQ(Titles(), 1);
}

TEST_F(CanvasBlackTest, ABarThatHasNotArrivedShowsTheTitleAfterTenSeconds) {
  // Held far away, the bar never arrives in time.
  Bar("BarTop").Speed = 1.0f;
  Obj("BarTop")->transform.SetLocalPosition(Vec3(0, 5000, 0));
  Bar("BarBottom").Speed = 1.0f;
  Obj("BarBottom")->transform.SetLocalPosition(Vec3(0, -5000, 0));
  // Speed is set at start only; later frames keep what was written.
  w.RunSeconds(9.9f, kDt);
  EXPECT_EQ(Titles(), 0);
  w.RunSeconds(0.2f, kDt);
  EXPECT_EQ(Titles(), 1);
}

TEST_F(CanvasBlackTest, ACatchEndsTheOpeningBarsAndTitle) {
  w.RunSeconds(4.5f, kDt);
  ASSERT_EQ(Titles(), 1);
  VariblesGlobal::tCanvasBlood = 1;
  Frames(2);
  EXPECT_EQ(w->Find("CanvasBlack"), nullptr);
  EXPECT_EQ(Titles(), 0);
  VariblesGlobal::tCanvasBlood = 0;
}

}  // namespace
}  // namespace game::interaction_test
