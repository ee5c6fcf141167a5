// The hand: what shows while an item is held, where an item goes when the hand changes, items
// used up by fixtures, and the interface pieces kept in step with the game state.
#include "engine/anim/Animator.h"
#include "engine/render/Light.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/player/MeHuman.h"
#include "tests/game/player/InteractionTestSupport.h"

#include <set>

namespace game::interaction_test {
namespace {

using engine::Vec3;

// The tests play the part of the pick-ups and fixtures: they write the shared game state in
// VariblesGlobal, run frames, and read back which objects the controller has shown, hidden or
// moved.
class MeHumanTest : public InteractionTest {
 protected:
  MeHuman& Hand() { return *Player()->GetComponent<MeHuman>(); }
  engine::Animator& HandAnimator() { return *Obj("FPSHand2")->GetComponent<engine::Animator>(); }
  // Takes an item as a pick-up does, then lets the controller see it.
  void Hold(const std::string& item) {
    // Two frames, because a change of item takes two: the first puts the old item down, and after
    // the second the new model shows.
    VariblesGlobal::SelectObject = item;
    Frames(2);
  }
  // Lists the models switched on, in table order. The check against the last entry keeps the wheel
  // model, shared by two rows, from being listed twice.
  std::vector<std::string> ActiveModels() {
    std::vector<std::string> out;
    for (const HeldItem& row : HeldItems()) {
      engine::GameObject* m = Obj(row.model);
      // ActiveSelf ignores the parents, so a model left on inside a hidden hand is still found.
      if (m->ActiveSelf() && (out.empty() || out.back() != row.model)) out.push_back(row.model);
    }
    return out;
  }
};

TEST_F(MeHumanTest, AtStartTheHandModelsAndIconsAreHiddenAndThePoseIsThePistol) {
  EXPECT_FALSE(Obj("FPSHand2")->ActiveSelf());
  EXPECT_TRUE(ActiveModels().empty());
  for (const char* icon : {"IcoShoot", "IcoDropDown", "IcoBullet", "CanvasBlood"}) {
    EXPECT_FALSE(Obj(icon)->ActiveSelf()) << icon;
  }
  EXPECT_TRUE(Obj("icoDownUp")->ActiveSelf());
  // The first frame found an empty hand and cleared the pose name after setting the pistol.
  EXPECT_EQ(Hand().AnimT2, "");
  // Emptying the hand clears the pose name but leaves the animator's flag as it was.
  EXPECT_TRUE(HandAnimator().GetBool("pistol"));
}

TEST_F(MeHumanTest, EveryRowShowsItsModelAndPoseAndDropsAtItsOffset) {
  // Twenty-one rows; the two wheels share one first-person model.
  ASSERT_EQ(HeldItems().size(), 21u);
  std::set<std::string> models;
  // A set folds the rows that share a model.
  for (const HeldItem& row : HeldItems()) models.insert(row.model);
  EXPECT_EQ(models.size(), 20u);

  for (const HeldItem& row : HeldItems()) {
    SCOPED_TRACE(row.name);
    Obj(row.worldObject)->SetActive(false);  // the pick-up hid it
    Hold(row.name);
    EXPECT_TRUE(Obj("FPSHand2")->ActiveSelf());
    EXPECT_TRUE(Obj("IcoDropDown")->ActiveSelf());
    // Comparing with a list of one also proves that the previous row's model was switched off.
    EXPECT_EQ(ActiveModels(), std::vector<std::string>{row.model});
    EXPECT_EQ(Hand().AnimT2, row.pose);
    for (const char* pose : MeHuman::kHandPoses) {
      // Checks the whole list of poses, so a flag left over from the row before fails here.
      EXPECT_EQ(HandAnimator().GetBool(pose), std::string(pose) == row.pose) << pose;
    }
    EXPECT_FALSE(Obj(row.worldObject)->ActiveSelf());
    EXPECT_EQ(VariblesGlobal::ActionDropDown, DropAction::None);

    // The drop icon: the item comes back at the drop point plus its offset, in world axes.
    Obj("IcoDropDown")->GetComponent<engine::Button>()->Click();
    // The click calls the button's handler directly; the controller acts on the request in the
    // next frame. The hand is empty again afterwards, so rows do not affect one another.
    Frames(1);
    EXPECT_TRUE(Obj(row.worldObject)->ActiveSelf());
    EXPECT_EQ(Obj(row.worldObject)->transform.Position(), DropPoint() + row.dropOffset);
    EXPECT_FALSE(Obj("FPSHand2")->ActiveSelf());
    EXPECT_TRUE(ActiveModels().empty());
    EXPECT_FALSE(Obj("IcoDropDown")->ActiveSelf());
    EXPECT_EQ(Hand().AnimT2, "");
    EXPECT_EQ(VariblesGlobal::ActionDropDown, DropAction::None);
  }
}

TEST_F(MeHumanTest, TakingASecondItemPutsTheFirstDownAtItsOffsetWithOneSound) {
  // The second case swaps the same two items the other way round, with an offset along a different
  // axis.
  struct Case {
    const char* first;
    const char* firstObject;
    const char* second;
    const char* secondModel;
    Vec3 offset;
  };
  for (const Case& c : {Case{"Axe", "gm_axe", "Saw", "FPS_saw", Vec3(0.6f, 0, 0)},
                        Case{"Saw", "gm_Saw", "Axe", "FPS_axe", Vec3(0, 0, -0.3f)}}) {
    SCOPED_TRACE(c.first);
    Obj(c.firstObject)->SetActive(false);
    Hold(c.first);
    // The player has turned and walked on since: offsets stay in world axes.
    MovePlayer(Vec3(3, 0.9f, 1));
    // If the offset turned with the player, the axe's 0.6 along x would shrink to about 0.21 at 70
    // degrees, so the exact comparison below would fail.
    Player()->transform.SetRotation(engine::Euler(0, 70, 0));
    // Sounds are counted from the event log, which may already hold earlier ones, so the checks
    // compare with a count taken just before the swap.
    int sounds = PutDownSounds();
    VariblesGlobal::SelectObject = c.second;  // the second pick-up's take
    Frames(1);
    // A swap plays the sound once, unlike the drop icon, which plays it twice.
    EXPECT_EQ(PutDownSounds(), sounds + 1);
    EXPECT_TRUE(Obj(c.firstObject)->ActiveSelf());
    EXPECT_EQ(Obj(c.firstObject)->transform.Position(), DropPoint() + c.offset);
    // The old item is already back after the first frame; the new model is checked one frame
    // later, and that frame must add no second sound.
    Frames(1);
    EXPECT_EQ(ActiveModels(), std::vector<std::string>{c.secondModel});
    EXPECT_EQ(PutDownSounds(), sounds + 1);
    // Empties the hand so that the next case does not begin as a swap.
    VariblesGlobal::SelectObject = "";
    Frames(2);
  }
}

TEST_F(MeHumanTest, TheDropIconPlaysThePutDownSoundTwiceAndDropsAtTheOffset) {
  Obj("gm_screwdriver")->SetActive(false);
  Hold("Screwdriver");
  int sounds = PutDownSounds();
  // Goes through the real pointer path, so the icon must be laid out and reachable. IconCentre
  // runs the layout first, as the icon has only just appeared.
  Press(IconCentre("IcoDropDown"));
  Release(IconCentre("IcoDropDown"));
  EXPECT_EQ(PutDownSounds(), sounds + 2);
  EXPECT_EQ(VariblesGlobal::SelectObject, "");
  EXPECT_EQ(Obj("gm_screwdriver")->transform.Position(), DropPoint() + Vec3(0, 0, -0.1f));
  EXPECT_TRUE(Obj("gm_screwdriver")->ActiveSelf());
}

TEST_F(MeHumanTest, ItemsUsedUpByFixturesLeaveTheHandWithoutComingBack) {
  // Each case uses an item of its own, because the parts created by earlier cases stay in the
  // scene.
  struct Case {
    const char* held;
    const char* object;
    std::function<void(engine::World&)> useUp;
  };
  const Case cases[] = {
      {"wheel1", "gm_wheel1",
       [](engine::World& w) { w.CreateObject("NormalCar1_FrontLeftWheel"); }},
      {"wheel2", "gm_wheel2",
       [](engine::World& w) { w.CreateObject("NormalCar1_FrontRightWheel"); }},
      {"Wood", "gm_wood", [](engine::World& w) { w.CreateObject("set_wood"); }},
      {"jerrycan", "gm_jerrycan", [](engine::World&) { VariblesGlobal::carBenzin = 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.held);
    // The std::string makes this a comparison of text; two char pointers would be compared by
    // address.
    Obj(c.object)->SetActive(c.held == std::string("Wood"));  // the loose board stays active
    Hold(c.held);
    // Remembered so the test can tell an item that stayed put from one moved to the drop point and
    // then hidden.
    Vec3 hiddenAt = Obj(c.object)->transform.Position();
    EXPECT_FALSE(Obj(c.object)->ActiveSelf());
    int sounds = PutDownSounds();
    // The fixture empties the hand and makes the item's used-up condition true.
    VariblesGlobal::SelectObject = "";
    // The hand is emptied and the condition met before a frame runs, so the controller sees both
    // changes together and does not treat this as an ordinary put-down.
    c.useUp(w.World());
    Frames(1);
    // The put-down sound still plays, although nothing is put down.
    EXPECT_EQ(PutDownSounds(), sounds + 1);
    EXPECT_FALSE(Obj(c.object)->ActiveSelf());
    EXPECT_EQ(Obj(c.object)->transform.Position(), hiddenAt);
    EXPECT_FALSE(Obj("FPSHand2")->ActiveSelf());
    EXPECT_TRUE(ActiveModels().empty());
    EXPECT_EQ(VariblesGlobal::ActionDropDown, DropAction::None);
  }
}

TEST_F(MeHumanTest, HeldWhileUsedUpTheItemIsTakenFromTheHand) {
  // With the left wheel already fitted, "wheel1" is found used up the moment it is held.
  w->CreateObject("NormalCar1_FrontLeftWheel");
  // Hidden as its pick-up would leave it, so the last check shows that the controller did not
  // bring it back.
  Obj("gm_wheel1")->SetActive(false);
  VariblesGlobal::SelectObject = "wheel1";
  Frames(2);
  // The test never clears the name here; the controller does so itself.
  EXPECT_EQ(VariblesGlobal::SelectObject, "");
  EXPECT_FALSE(Obj("FPS_wheel")->ActiveSelf());
  EXPECT_FALSE(Obj("gm_wheel1")->ActiveSelf());
}

TEST_F(MeHumanTest, TheMeatStaysHiddenAtItsHomeWhileHeldAndDropsAtTheDropPoint) {
  VariblesGlobal::game2_meatCoor = Vec3(5, 1, 5);
  engine::GameObject* meat = Obj("gm_meat");
  Hold("meat");  // the meat's pick-up keeps its object active
  // Repeated over several frames because hiding the meat once is not enough: each pass shows and
  // moves it again, and one frame must undo both.
  for (int i = 0; i < 5; ++i) {
    meat->SetActive(true);  // whatever shows it again (the dog's meal ends)
    meat->transform.SetPosition(Vec3(-3, 0, 0));
    Frames(1);
    EXPECT_FALSE(meat->ActiveSelf());
    EXPECT_EQ(meat->transform.Position(), VariblesGlobal::game2_meatCoor);
  }
  VariblesGlobal::SelectObject = "";
  // Sets the drop request directly, without the icon. The position expected below has no offset
  // added.
  VariblesGlobal::ActionDropDown = DropAction::Drop;
  Frames(1);
  EXPECT_TRUE(meat->ActiveSelf());
  EXPECT_EQ(meat->transform.Position(), DropPoint());
}

TEST_F(MeHumanTest, TheCodeNoteShowsThisRunsCodeAndTheGunShowsItsCharges) {
  // Set before the note is taken, so the text is there by the time the hand shows it.
  VariblesGlobal::CODEnumberGenerate = "4831";
  Hold("Code");
  EXPECT_EQ(Obj("FPS_textcode")->GetComponent<engine::TextMesh>()->text, "4831");
  VariblesGlobal::Ammo = 3;
  Hold("Pistol");
  EXPECT_TRUE(Obj("IcoShoot")->ActiveSelf());
  EXPECT_TRUE(Obj("IcoBullet")->ActiveSelf());
  EXPECT_EQ(Obj("IcoBulletText")->GetComponent<engine::Text>()->text, "3");
  // Putting the gun down hides its icons with it.
  Hold("Knife");
  EXPECT_FALSE(Obj("IcoShoot")->ActiveSelf());
  EXPECT_FALSE(Obj("IcoBullet")->ActiveSelf());
  // Changing to the knife counts as putting the gun down, so its world object is active again.
  EXPECT_TRUE(Obj("gm_Pistol")->ActiveSelf());
}

TEST_F(MeHumanTest, AnEmptyHandIgnoresADropRequestAndUnknownNamesEmptyTheHand) {
  VariblesGlobal::ActionDropDown = DropAction::Drop;
  Frames(1);
  // The request is used up even with nothing to drop, so it does not linger until an item is
  // taken.
  EXPECT_EQ(VariblesGlobal::ActionDropDown, DropAction::None);
  EXPECT_FALSE(Obj("IcoDropDown")->ActiveSelf());
  VariblesGlobal::SelectObject = "Banana";
  Frames(2);
  EXPECT_FALSE(Obj("FPSHand2")->ActiveSelf());
  EXPECT_FALSE(Obj("IcoDropDown")->ActiveSelf());
  // A name without a row shows no model or drop icon, yet it is still remembered as the last
  // selection.
  EXPECT_EQ(VariblesGlobal::SelectObjectOld, "Banana");
}

TEST_F(MeHumanTest, TheBloodOverlayAndCrouchIconsFollowTheGameStateWithinAFrame) {
  VariblesGlobal::tCanvasBlood = 1;
  // The two flags work in opposite directions: 1 shows the blood overlay but hides the crouch
  // icons.
  VariblesGlobal::tCanvasUpDown = 1;
  Frames(1);
  EXPECT_TRUE(Obj("CanvasBlood")->ActiveSelf());
  EXPECT_FALSE(Obj("icoDownUp")->ActiveSelf());
  VariblesGlobal::tCanvasBlood = 0;
  VariblesGlobal::tCanvasUpDown = 0;
  Frames(1);
  EXPECT_FALSE(Obj("CanvasBlood")->ActiveSelf());
  EXPECT_TRUE(Obj("icoDownUp")->ActiveSelf());
}

TEST_F(MeHumanTest, AnEnergyDrinkGivesItsBonusForFiftyEightOfItsSixtySeconds) {
  VariblesGlobal::BankaEnergyTime = 60.0f;
  float withBonus = 0;
  float bonusFrames = 0, plainFrames = 0;
  // 6200 frames of 0.01 s make 62 s, which runs past the end of the 60 s drink and so also covers
  // the time after it.
  for (int i = 0; i < 6200; ++i) {
    Frames(1);
    // Exact comparison is enough, as the bonus takes just two values here: 2 while it works and 0
    // otherwise.
    if (VariblesGlobal::EnergySpeed == 2.0f) {
      withBonus += kDt;
      ++bonusFrames;
    } else {
      EXPECT_EQ(VariblesGlobal::EnergySpeed, 0.0f);
      ++plainFrames;
    }
  }
  // 58 s is 5800 frames, and the tolerance allows two frames either way for rounding in the summed
  // times. The total is measured, not which part of the minute goes without the bonus.
  EXPECT_NEAR(withBonus, 58.0f, 0.02f);
  EXPECT_LE(VariblesGlobal::BankaEnergyTime, 0.0f);
  EXPECT_GT(VariblesGlobal::BankaEnergyTime, -kDt) << "stops at the first value at or below 0";
  EXPECT_GT(plainFrames, 0);
  EXPECT_GT(bonusFrames, 0);
}

}  // namespace
}  // namespace game::interaction_test
