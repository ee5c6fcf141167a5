// Hiding in a wardrobe: refused while an adversary remembers the player, the view from inside,
// the leave button, grandma's one-in-three lure and the interstitial four seconds later.
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/core/VariblesGlobalText.h"
#include "game/player/CameraHide.h"
#include "game/player/ShowMe.h"
#include "tests/game/player/HidingTestSupport.h"

namespace game::hiding_test {
namespace {

using engine::Vec3;

class HidingTest : public HidingRoomTest {
 protected:
  CameraHide& Wardrobe() { return Get<CameraHide>("Wardrobe"); }
  engine::Camera& WardrobeView() { return Get<engine::Camera>("Wardrobe"); }
  // Null when no object has the button's name or when it lacks a ShowMe. It is looked up afresh on
  // each call, because hiding creates the button and leaving removes it.
  ShowMe* LeaveButton() {
    engine::GameObject* button = w->Find(CameraHide::kLeaveButtonName);
    return button ? button->GetComponent<ShowMe>() : nullptr;
  }
  // Calls the button's handler directly, then runs one frame, which counts towards any timing a
  // test does. The ASSERT returns from this helper only; the calling test goes on.
  void Leave() {
    ShowMe* button = LeaveButton();
    ASSERT_NE(button, nullptr) << "no leave button";
    button->ShowMePls();
    w.Run(1, kFrame);
  }
  int AdRequests() const { return engine::EventLog::Count("ad_requested"); }
};

// What the two adversaries remember of the player: 1 for seen, 0 for forgotten.
struct Seen {
  int maSee;
  int paSee;
};

class HidingWhileSeen : public HidingTest, public ::testing::WithParamInterface<Seen> {};

TEST_P(HidingWhileSeen, IsRefusedWithTheEyesightMessageAndWorksOnceForgotten) {
  // A distinctive text, so that the comparison with infoboxText below shows which message was
  // chosen.
  VariblesGlobalText::Text4 = "text4: not while they can see you";
  VariblesGlobal::MaSee = GetParam().maSee;
  VariblesGlobal::PaSee = GetParam().paSee;
  TapScreenCentre();
  // A refused tap must leave no half-hidden state: the flag, the leave button, the drawing camera
  // and the door sound are each checked.
  EXPECT_EQ(VariblesGlobal::PlayerHide, 0);
  EXPECT_EQ(LeaveButton(), nullptr);
  EXPECT_EQ(engine::Camera::Drawing(), &PlayerView());
  EXPECT_EQ(Instantiated(CameraHide::kDoorSound), 0);
  EXPECT_EQ(VariblesGlobal::infoboxText, VariblesGlobalText::Text4);
  EXPECT_NE(w->Find("infobox"), nullptr);

  // Once they have forgotten him, the same tap hides him.
  VariblesGlobal::MaSee = 0;
  // Both memories have to be cleared, since the last case sets the two together.
  VariblesGlobal::PaSee = 0;
  TapScreenCentre();
  EXPECT_EQ(VariblesGlobal::PlayerHide, 1);
}

// Either adversary alone is enough to refuse, and so are both. The remaining pair, 0 and 0, is
// what the second half of the test runs.
INSTANTIATE_TEST_SUITE_P(ByWhoSawHim, HidingWhileSeen,
                         ::testing::Values(Seen{1, 0}, Seen{0, 1}, Seen{1, 1}));

TEST_F(HidingTest, TheViewComesFromInsideUntilTheLeaveButtonBringsThePlayersBack) {
  EXPECT_FALSE(WardrobeView().Enabled()) << "the hiding camera is off until someone hides";
  EXPECT_EQ(engine::Camera::Drawing(), &PlayerView());
  Vec3 standing = Object("FPSController").transform.Position();

  TapScreenCentre();
  EXPECT_EQ(VariblesGlobal::PlayerHide, 1);
  EXPECT_EQ(engine::Camera::Drawing(), &WardrobeView());
  ASSERT_NE(LeaveButton(), nullptr);
  EXPECT_EQ(LeaveButton()->GetTransform().Parent(), &Object("Canvas").transform);
  // The room holds more than one hiding place, so the button must carry the camera of the one in
  // use.
  EXPECT_EQ(LeaveButton()->Cam.Get(), &WardrobeView());
  EXPECT_EQ(Instantiated(CameraHide::kDoorSound), 1);
  EXPECT_LT(engine::Distance(Object("FPSController").transform.Position(), standing), 1e-4f)
      << "hiding does not move the player";

  Leave();
  EXPECT_EQ(VariblesGlobal::PlayerHide, 0);
  EXPECT_EQ(engine::Camera::Drawing(), &PlayerView());
  EXPECT_EQ(w->Find(CameraHide::kLeaveButtonName), nullptr);
}

TEST_F(HidingTest, TheLeaveButtonsPressReachingTheDoorDoesNotHideThePlayerAgain) {
  TapScreenCentre();
  ASSERT_EQ(VariblesGlobal::PlayerHide, 1);
  // The interface does not swallow presses: the finger on the leave button also presses
  // whatever the hiding camera looks at. The button acts first on release.
  Wardrobe().OnMouseDown();
  w.Run(1, kFrame);
  Leave();
  // The release arrives when PlayerHide is already 0, so looking at that flag on release alone
  // would hide the player again. What counts is that the press began while he was hidden.
  Wardrobe().OnMouseUp();
  w.Run(1, kFrame);
  EXPECT_EQ(VariblesGlobal::PlayerHide, 0);
  EXPECT_EQ(engine::Camera::Drawing(), &PlayerView());
  // The one button is from the first hiding; a second hiding would have made it 2.
  EXPECT_EQ(Instantiated(CameraHide::kLeaveButton), 1);
}

TEST_F(HidingTest, AboutOneHidingInThreeSendsGrandmaWhereThePlayerIs) {
  const int hidings = 300;
  const Vec3 untouched(999, 999, 999);
  // The replay generator has the same seed and draws once per hiding, so it predicts the number of
  // lures. The two stay in step only while nothing else draws from the world's generator, neither
  // in HideMe nor in the frame that Leave runs.
  w->random.Seed(7);
  engine::Random replay;
  replay.Seed(7);
  int lures = 0, expected = 0;
  for (int i = 0; i < hidings; ++i) {
    // Put back before every hiding, so a lure from an earlier round is not counted twice. The
    // comparison can be exact because the marker is far from anywhere the player stands.
    HumanMa::PositionGo = untouched;
    Wardrobe().HideMe();
    if (HumanMa::PositionGo != untouched) {
      ++lures;
      EXPECT_LT(engine::Distance(HumanMa::PositionGo, Object("FPSController").transform.Position()), 1e-5f);
    }
    if (replay.Range(0, CameraHide::kLureOdds) == 0) ++expected;
    Leave();
  }
  EXPECT_EQ(lures, expected) << "one draw in [0, 3) per hiding, a lure on 0";
  // 300 hidings should give about 100 lures; 71 to 129 pass. This catches wrong odds even if
  // kLureOdds itself changed, which the replay would follow.
  EXPECT_GT(lures, hidings / 3 - 30);
  EXPECT_LT(lures, hidings / 3 + 30);
}

TEST_F(HidingTest, AQuietHidingPlaceNeverCallsGrandma) {
  CameraHide& quiet = Get<CameraHide>("QuietWardrobe");
  const Vec3 untouched(999, 999, 999);
  // Set once, before the loop, so a lure in any of the hundred rounds would still show at the end.
  // At odds of one in three, a hundred rounds without one would practically never happen by
  // chance.
  HumanMa::PositionGo = untouched;
  for (int seed = 1; seed <= 100; ++seed) {
    w->random.Seed(uint64_t(seed));
    quiet.HideMe();
    // Shows that the hiding really took place; a refused one would call nobody either.
    EXPECT_EQ(VariblesGlobal::PlayerHide, 1);
    Leave();
  }
  EXPECT_TRUE(HumanMa::PositionGo == untouched);
}

TEST_F(HidingTest, EveryHidingAsksForAnInterstitialFourSecondsLaterEvenAfterLeaving) {
  // First hiding at 0 s, out at 1 s; second at 2 s, out at 2.5 s.
  Wardrobe().HideMe();
  w.RunSeconds(1.0f, kFrame);
  Leave();
  // Slightly under a second, because Leave has already run a frame.
  w.RunSeconds(0.99f, kFrame);
  // The second hiding starts while the first wait is still running, so the two must count
  // separately: they fall due at about 4 s and 6 s. A single shared timer would lose or delay the
  // first request.
  Wardrobe().HideMe();
  w.RunSeconds(0.5f, kFrame);
  Leave();
  ASSERT_EQ(VariblesGlobal::PlayerHide, 0);

  w.RunSeconds(1.35f, kFrame);  // 3.9 s after the first
  EXPECT_EQ(ads.interstitials, 0);
  w.RunSeconds(0.2f, kFrame);  // 4.1 s
  EXPECT_EQ(ads.interstitials, 1);
  EXPECT_EQ(AdRequests(), 1);
  w.RunSeconds(1.7f, kFrame);  // 3.8 s after the second
  EXPECT_EQ(ads.interstitials, 1);
  w.RunSeconds(0.3f, kFrame);  // 4.1 s after the second
  EXPECT_EQ(ads.interstitials, 2);
  w.RunSeconds(5.0f, kFrame);
  EXPECT_EQ(ads.interstitials, 2) << "one request per hiding";
}

// The house's own wardrobe (content/resources/Build/Cabinet) with the real player.
TEST(HouseWardrobe, APressFromTheRoomReachesTheDoorAndPressesFromInsidePassOut) {
  testing_support::TestWorld w(testing_support::GameContent());
  // These globals are static and outlive the TestWorld, so they are reset here and again at the
  // end.
  VariblesGlobal::ResetToProgramStart();
  engine::GameObject* floor = w->CreateObject("Floor");
  // Half the 0.2 m thickness below zero, which puts the walking surface at y 0.
  floor->transform.SetPosition(Vec3(0, -0.1f, 0));
  floor->AddComponent<engine::BoxCollider>()->size = Vec3(20, 0.2f, 20);
  engine::GameObject* player = w->Instantiate("Player/FPSController", Vec3(0, 0.9f, 0), engine::IdentityQuat());
  ASSERT_NE(player, nullptr);
  player->SetName("FPSController");
  // Two metres ahead, doors towards the player.
  engine::GameObject* cabinet = w->Instantiate("Build/Cabinet", Vec3(0, 0, 2.5f), engine::Euler(0, 180, 0));
  ASSERT_NE(cabinet, nullptr);
  w.RunSeconds(0.5f, 0.01f);

  engine::Transform* door = cabinet->transform.Find("CabinetDoor");
  ASSERT_NE(door, nullptr);
  auto* hide = door->GetGameObject().GetComponent<CameraHide>();
  auto* inside = door->GetGameObject().GetComponent<engine::Camera>();
  ASSERT_TRUE(hide && inside);
  engine::Camera* view = player->transform.Find("FirstPersonCharacter")->GetGameObject().GetComponent<engine::Camera>();
  EXPECT_FALSE(inside->Enabled());
  EXPECT_EQ(engine::Camera::Drawing(), view);

  // From the room, at any height a hand reaches, the door front takes the press.
  for (float height : {0.5f, 1.0f, 1.6f, 2.0f}) {
    engine::RaycastHit hit;
    // The ray starts half a metre in front of the player's centre, so it does not begin inside
    // him, and the cabinet's origin is 2 m further on.
    ASSERT_TRUE(engine::Physics::Raycast(Vec3(0.3f, height, 0.5f), Vec3(0, 0, 1), hit, 5.0f)) << height;
    EXPECT_EQ(hit.gameObject, &door->GetGameObject()) << "at " << height << " m the press hits " << hit.gameObject->Name();
  }

  hide->HideMe();
  EXPECT_EQ(engine::Camera::Drawing(), inside) << "the hiding camera must draw over the player's view";
  // A dot product above 0.99 allows about 8 degrees off the -z direction, which is where the
  // turned cabinet's doors face.
  EXPECT_GT(glm::dot(inside->GetTransform().Forward(), Vec3(0, 0, -1)), 0.99f) << "it looks out of the doors";
  // A press through the hiding camera starts inside the cabinet and leaves it.
  engine::RaycastHit hit;
  // Hitting nothing within 10 m is fine too; only the cabinet or one of its parts in the way is a
  // failure.
  if (engine::Physics::Raycast(inside->GetTransform().Position(), inside->GetTransform().Forward(), hit, 10.0f)) {
    EXPECT_FALSE(hit.gameObject->transform.IsChildOf(cabinet->transform)) << hit.gameObject->Name();
  }
  VariblesGlobal::ResetToProgramStart();
}

}  // namespace
}  // namespace game::hiding_test
