// Taking things: the tap window through the real pointer path, the drop-icon guard, the tool
// tests of the nailed board and the big meat, the pacing counters, the energy cans and the
// one-message-at-a-time info box.
#include "engine/content/TypeRegistry.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "game/player/pickups/BankaEnergy.h"
#include "game/player/pickups/PickUp.h"
#include "tests/game/player/InteractionTestSupport.h"

namespace game::interaction_test {
namespace {

using engine::Vec3;

class PickUpTest : public InteractionTest {
 protected:
  void SetUp() override {
    InteractionTest::SetUp();
    // Past the first 0.3 s of the clock: until then a release would count against the
    // press-time 0 that every tappable object starts with.
    Frames(40);
  }
};

TEST_F(PickUpTest, ATapWithinThreeTenthsOfASecondTakesTheItemALongerPressDoesNot) {
  struct Case {
    int heldFrames;  // frames of 10 ms between the press frame and the release frame, less one
    bool takes;
  };
  // The release comes (heldFrames + 1) frames after the press: 0.30 s and 0.31 s.
  for (Case c : {Case{29, true}, Case{30, false}}) {
    SCOPED_TRACE(c.heldFrames);
    VariblesGlobal::SelectObject = "";
    Obj("gm_screwdriver")->SetActive(true);
    PlaceAhead(Obj("gm_screwdriver"), 1.5f);
    engine::Vec2 p = ScreenPointOf(Obj("gm_screwdriver"));
    Press(p);
    Release(p, c.heldFrames);
    EXPECT_EQ(VariblesGlobal::SelectObject, c.takes ? "Screwdriver" : "");
    EXPECT_EQ(Obj("gm_screwdriver")->ActiveSelf(), !c.takes);
  }
}

TEST_F(PickUpTest, APressOrAReleaseOutOfReachTakesNothing) {
  engine::GameObject* saw = Obj("gm_Saw");
  PlaceAhead(saw, 2.0f);
  engine::Vec2 p = ScreenPointOf(saw);
  // Walked out of reach between press and release.
  Press(p);
  MovePlayer(Player()->transform.Position() + Vec3(0, 0, -2.0f));
  Release(p);
  EXPECT_EQ(VariblesGlobal::SelectObject, "");
  EXPECT_TRUE(saw->ActiveSelf());
  // Pressed from out of reach (3.5 m), released after walking up to it. (Wait first: a release
  // counts against the last press that was accepted, 0.3 s ago at most.)
  Frames(40);
  PlaceAhead(saw, 3.5f);
  p = ScreenPointOf(saw);
  Press(p);
  MovePlayer(Player()->transform.Position() + Vec3(0, 0, 1.0f));
  Release(p);
  EXPECT_EQ(VariblesGlobal::SelectObject, "");
  EXPECT_TRUE(saw->ActiveSelf());
  EXPECT_EQ(engine::Prefs().GetInt("Saw", 0), 0);
}

// A release on the drop icon over the item: the icon drops what is held, and only the seven
// guarded kinds refuse to be taken by the same release.
TEST_F(PickUpTest, OnlyTheSevenGuardedKindsIgnoreAReleaseOnTheDropIcon) {
  struct Case {
    const char* object;
    const char* counterKey;
    bool guarded;
    const char* toolForPress;  // what must be in the hand for the press to count
  };
  const Case cases[] = {
      {"gm_axe", "AXE", false, "Saw"},
      {"gm_crowbar", "Crowbar", false, "Saw"},
      {"gm_knife", "Knife", true, "Saw"},
      {"gm_Saw", "Saw", false, "Axe"},
      {"gm_screwdriver", "Screwdriver", true, "Saw"},
      {"gm_KeyDark", "KeyDark", true, "Saw"},
      {"gm_KeyGreen", "KeyGreen", true, "Saw"},
      {"gm_KeyRed", "KeyRed", true, "Saw"},
      {"gm_kusachki", "Kusachki", true, "Saw"},
      {"gm_molotok", "Molotok", false, "Saw"},
      {"gm_wrench01", "wrench01", true, "Saw"},
      {"gm_map", "map", false, "Saw"},
      {"gm_keycar", "keycar", false, "Saw"},
      {"gm_canoe_paddle", "canoePaddle", false, "Saw"},
      {"gm_tabcode", "tabcode", false, "Saw"},
      {"gm_jerrycan", "jerrycan", false, "Saw"},
      {"gm_wheel1", "wheel1", false, "Saw"},
      {"gm_wheel2", "wheel2", false, "Saw"},
      {"gm_meat", "meat", false, "Saw"},
      {"gm_wood", "WoodGM", false, "Saw"},
      {"WoodNailed", "Wood", false, "Saw"},
      {"MeatBig", "meatbig", false, "Knife"},
      {"Gvozi", "Gvozi", false, "Saw"},
      {"BankaEnergy1", "BankaEnergy", false, "Saw"},
  };
  // Whatever the icon drops lands behind the player, out of the way of the next press.
  Obj("FPSimpulse")->transform.SetLocalPosition(Vec3(0, 0.4f, -3.0f));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    engine::GameObject* item = Obj(c.object);
    item->SetActive(true);
    // Something in the hand, so the drop icon shows.
    VariblesGlobal::SelectObject = c.toolForPress;
    Frames(2);
    ASSERT_TRUE(Obj("IcoDropDown")->ActiveInHierarchy());
    engine::Vec2 icon = IconCentre("IcoDropDown");
    PlaceUnder(item, icon, 1.5f);
    int before = engine::Prefs().GetInt(c.counterKey, 0);
    Press(icon);
    Release(icon);
    EXPECT_EQ(engine::Prefs().GetInt(c.counterKey, 0), c.guarded ? before : before + 1);
    if (c.guarded) {
      EXPECT_TRUE(item->ActiveSelf());
      EXPECT_TRUE(item->GetComponent<GuardedPickUp>()->ClickUI);
      EXPECT_EQ(VariblesGlobal::SelectObject, "") << "the icon emptied the hand";
    }
    // Tidy up for the next row: empty hand, item out of the way (the nails, the can and the
    // board are gone).
    engine::Ref<engine::GameObject> left = w->FindIncludingInactive(c.object);
    VariblesGlobal::SelectObject = "";
    Frames(2);
    if (left) left->transform.SetPosition(Vec3(0, 0.05, -6));
  }
}

TEST_F(PickUpTest, EveryKindTakesWithItsCounterMessageHeldNameAndOwnObject) {
  struct Case {
    const char* object;
    const char* counterKey;
    const char* held;     // SelectObject afterwards ("" when nothing is held)
    const char* message;  // text slot shown, "" for none
    enum { Hidden, Kept, Destroyed } own;
  };
  const Case cases[] = {
      {"gm_axe", "AXE", "Axe", "", Case::Hidden},
      {"gm_crowbar", "Crowbar", "Crowbar", "", Case::Hidden},
      {"gm_knife", "Knife", "Knife", "", Case::Hidden},
      {"gm_Saw", "Saw", "Saw", "", Case::Hidden},
      {"gm_screwdriver", "Screwdriver", "Screwdriver", "Text21", Case::Hidden},
      {"gm_KeyDark", "KeyDark", "KeyDark", "", Case::Hidden},
      {"gm_KeyGreen", "KeyGreen", "KeyGreen", "", Case::Hidden},
      {"gm_KeyRed", "KeyRed", "KeyRed", "", Case::Hidden},
      {"gm_kusachki", "Kusachki", "Kusachki", "", Case::Hidden},
      {"gm_molotok", "Molotok", "Molotok", "", Case::Hidden},
      {"gm_wrench01", "wrench01", "wrench01", "", Case::Hidden},
      {"gm_map", "map", "map", "", Case::Hidden},
      {"gm_keycar", "keycar", "keycar", "", Case::Hidden},
      {"gm_canoe_paddle", "canoePaddle", "canoePaddle", "", Case::Hidden},
      {"gm_tabcode", "tabcode", "Code", "", Case::Hidden},
      {"gm_jerrycan", "jerrycan", "jerrycan", "Text16", Case::Hidden},
      {"gm_wheel1", "wheel1", "wheel1", "Text16", Case::Hidden},
      {"gm_wheel2", "wheel2", "wheel2", "Text16", Case::Hidden},
      {"gm_meat", "meat", "meat", "", Case::Kept},
      {"gm_wood", "WoodGM", "Wood", "", Case::Kept},
      {"Gvozi", "Gvozi", "", "Text45", Case::Destroyed},
      {"BankaEnergy1", "BankaEnergy", "", "Text57", Case::Destroyed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    if (engine::GameObject* box = w->Find("infobox")) w->Destroy(box);
    VariblesGlobal::SelectObject = "";
    VariblesGlobal::infoboxText = "";
    Frames(1);
    engine::GameObject* item = Obj(c.object);
    item->SetActive(true);
    auto* pickUp = item->GetComponent<PickUp>();
    ASSERT_NE(pickUp, nullptr);
    pickUp->TakeObject();
    EXPECT_EQ(engine::Prefs().GetInt(c.counterKey, 0), 1);
    EXPECT_EQ(VariblesGlobal::SelectObject, c.held);
    EXPECT_EQ(VariblesGlobal::infoboxText, c.message);
    EXPECT_EQ(w->Find("infobox") != nullptr, *c.message != 0);
    EXPECT_EQ(item->ActiveSelf(), c.own != Case::Hidden);
    EXPECT_EQ(item->IsDestroyPending(), c.own == Case::Destroyed);
    VariblesGlobal::SelectObject = "";
    Frames(1);
  }
  EXPECT_EQ(VariblesGlobal::game2_Gvozdi, 1);
}

TEST_F(PickUpTest, TwoMessagesInOneSecondShowOnlyTheFirstAndTheBoxLastsFiveSeconds) {
  TakeAhead("gm_jerrycan");
  float shownAt = w->time.time();
  Frames(50);
  TakeAhead("gm_screwdriver");
  EXPECT_EQ(VariblesGlobal::SelectObject, "Screwdriver");
  EXPECT_EQ(VariblesGlobal::infoboxText, "Text16");
  EXPECT_EQ(Created("UI/infobox"), 1);
  engine::GameObject* label = Obj("infoboxText");
  EXPECT_EQ(label->GetComponent<engine::Text>()->text, "Text16");
  // The box removes itself 5.0 s after it appeared; then the next message shows.
  w.RunSeconds(shownAt + 4.9f - w->time.time(), kDt);
  EXPECT_NE(w->Find("infobox"), nullptr);
  w.RunSeconds(0.2f, kDt);
  EXPECT_EQ(w->Find("infobox"), nullptr);
  Obj("gm_screwdriver")->SetActive(true);
  TakeAhead("gm_screwdriver");
  EXPECT_EQ(VariblesGlobal::infoboxText, "Text21");
  EXPECT_EQ(Created("UI/infobox"), 2);
}

TEST_F(PickUpTest, TheSawCutsTheNailedBoardFreeAndTheLooseBoardIsTakenFromFiveMetres) {
  engine::GameObject* board = Obj("WoodNailed");
  engine::GameObject* loose = Obj("gm_wood");
  EXPECT_FALSE(loose->ActiveSelf()) << "the nailed board hides the loose one at its start";

  // Without the saw: the message, and the board stays.
  PlaceAhead(board, 6.0f);
  VariblesGlobal::SelectObject = "Axe";
  Frames(1);
  Tap(board);
  EXPECT_EQ(VariblesGlobal::infoboxText, "Text8");
  EXPECT_FALSE(board->IsDestroyPending());
  EXPECT_EQ(engine::Prefs().GetInt("Wood", 0), 0);

  // With the saw, from 6 m (reach 8): cut; the loose board shows; the saw stays in hand.
  VariblesGlobal::SelectObject = "Saw";
  Frames(1);
  Tap(board);
  EXPECT_EQ(w->FindIncludingInactive("WoodNailed"), nullptr);
  EXPECT_TRUE(loose->ActiveSelf());
  EXPECT_EQ(VariblesGlobal::SelectObject, "Saw");
  EXPECT_EQ(engine::Prefs().GetInt("Wood", 0), 1);

  // The loose board: 5.01 m from the player is too far, 5.0 m is within reach.
  Vec3 feet = Player()->transform.Position();
  loose->transform.SetPosition(feet + Vec3(0, 0, 5.01f));
  Frames(1);
  Tap(loose);
  EXPECT_EQ(VariblesGlobal::SelectObject, "Saw");
  loose->transform.SetPosition(feet + Vec3(0, 0, 5.0f));
  Frames(1);
  Tap(loose);
  EXPECT_EQ(VariblesGlobal::SelectObject, "Wood");
  EXPECT_TRUE(loose->ActiveSelf()) << "the hand hides it, not the pick-up";
}

TEST_F(PickUpTest, TheKnifeCutsTheBigMeatAndTheSmallPieceDropsBelowIt) {
  engine::GameObject* big = Obj("MeatBig");
  engine::GameObject* meat = Obj("gm_meat");
  PlaceAhead(big, 2.0f);
  int sounds = PutDownSounds();
  Tap(big);
  EXPECT_EQ(VariblesGlobal::infoboxText, "Text49");
  EXPECT_EQ(PutDownSounds(), sounds);

  VariblesGlobal::SelectObject = "Knife";
  Frames(1);
  Vec3 before = meat->transform.Position();
  Tap(big);
  EXPECT_EQ(meat->transform.Position(), big->transform.Position() - Vec3(0, 1.0f, 0));
  EXPECT_NE(meat->transform.Position(), before);
  EXPECT_EQ(PutDownSounds(), sounds + 1);
  EXPECT_EQ(VariblesGlobal::SelectObject, "Knife");
  EXPECT_TRUE(big->ActiveSelf());
  // It can be cut again.
  meat->transform.SetPosition(Vec3(9, 0, 9));
  Frames(1);
  Tap(big);
  EXPECT_EQ(meat->transform.Position(), big->transform.Position() - Vec3(0, 1.0f, 0));
}

TEST_F(PickUpTest, TheThirdTakeOfAKindAcrossTwoRunsShowsAnInterstitial) {
  TakeAhead("gm_screwdriver");
  VariblesGlobal::SelectObject = "";
  Frames(1);
  TakeAhead("gm_screwdriver");
  EXPECT_EQ(engine::Prefs().GetInt("Screwdriver", 0), 2);
  EXPECT_EQ(ads.interstitials, 0);
  // The next run: the app starts again and the store is read back from its file.
  engine::OpenPrefs(w.DataDir());
  VariblesGlobal::ResetToProgramStart();
  ASSERT_TRUE(w->LoadSceneNow("hands"));
  Frames(1);
  TakeAhead("gm_screwdriver");
  EXPECT_EQ(ads.interstitials, 1);
  EXPECT_EQ(engine::Prefs().GetInt("Screwdriver", -1), 0);
  // Other kinds count on their own.
  EXPECT_EQ(engine::Prefs().GetInt("Knife", 0), 0);
}

TEST_F(PickUpTest, CansCountUpBringTheDrinkButtonAndTellOnlyWhileNoMessageShows) {
  auto* first = Obj("BankaEnergy1")->GetComponent<BankaEnergy>();
  auto* second = Obj("BankaEnergy2")->GetComponent<BankaEnergy>();
  first->TakeObject();
  EXPECT_EQ(VariblesGlobal::BankaEnergy, 1);
  EXPECT_EQ(first->StateMessage, 1);
  EXPECT_EQ(VariblesGlobal::infoboxText, "Text57");
  Frames(1);
  engine::GameObject* button = w->Find("IcoBankaEnergy");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->transform.Parent(), &Obj("Canvas")->transform);
  EXPECT_EQ(Obj("TextBankaEnergy")->GetComponent<engine::Text>()->text, "1");
  // The first message still shows: the second can tells nothing, the label counts on.
  second->TakeObject();
  EXPECT_EQ(second->StateMessage, 0);
  EXPECT_EQ(Created("UI/infobox"), 1);
  EXPECT_EQ(Created("UI/IcoBankaEnergy"), 1);
  EXPECT_EQ(Obj("TextBankaEnergy")->GetComponent<engine::Text>()->text, "2");
  Frames(1);
  EXPECT_EQ(w->FindIncludingInactive("BankaEnergy1"), nullptr);
  EXPECT_EQ(w->FindIncludingInactive("BankaEnergy2"), nullptr);
}

}  // namespace
}  // namespace game::interaction_test
