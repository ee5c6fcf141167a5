// The dog in a flat test yard (tests/fixtures/dog, scene "level2"): following grandpa, the
// guard points and what overrides them, sight all round, the meal, the bite with its restart
// while the shed is locked, the stun, and its speeds.
#include "game/adversaries/DogGrandpa.h"

#include "engine/anim/Animator.h"
#include "engine/core/EventLog.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/core/VariblesGlobal.h"
#include "game/core/VariblesGlobalText.h"
#include "game/fixtures/Door.h"
#include "tests/support/ScriptPlay.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace game {
namespace {

using engine::GameObject;
using engine::Vec3;
using testing_support::FixtureContent;
using testing_support::TestWorld;

// 1/64 s frames: the timers count down in exact binary steps.
constexpr float kDt = 1.0f / 64.0f;
// Frames to a second at kDt, so a whole number of seconds is an exact frame count: 5 * kPerSecond
// is 320 frames, or exactly 5 s.
constexpr int kPerSecond = 64;
constexpr float kPlayerRise = 0.9f;  // the player's origin above the ground

// Distance over the ground only. Height is left out, so the player's origin 0.9 m up does not add
// to it.
float Flat(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Counts the log entries for one resource since the log was last cleared. An entry without a
// resource field reads as an empty string and does not match.
int Instantiated(const std::string& resource) {
  int n = 0;
  for (const auto& e : engine::EventLog::Entries()) {
    n += e.event == "instantiated" && e.fields.value("resource", "") == resource;
  }
  return n;
}

// Each test gets its own world with the yard freshly loaded, but the globals and the dog's static
// targets outlive a world. They are therefore reset both before the load and after the test. Tests
// usually pose the dog with StandStill, change one thing, run a counted number of frames and read
// the state.
class DogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    ASSERT_TRUE(w->LoadSceneNow("level2"));
    engine::EventLog::Clear();
    // One frame has already passed when a test body begins, and the log holds what happened in
    // that frame but nothing from the load.
    Run(1);
    dogObject = w->Find("DogGrandPa");
    ASSERT_NE(dogObject, nullptr);
    dog = dogObject->GetComponent<DogGrandpa>();
    player = w->Find("FPSController");
    grandpa = w->Find("GrandPA");
    meat = w->Find("gm_meat");
    ASSERT_TRUE(dog && player && grandpa && meat);
    // The meat's starting place is recorded as its home. Tests put it back there to take it from
    // the dog, and a finished meal must end with it there.
    VariblesGlobal::game2_meatCoor = meat->transform.Position();
  }
  void TearDown() override { ResetGlobals(); }
  // Text51 gets a known wording here because the hint test compares the info box text with it.
  static void ResetGlobals() {
    VariblesGlobal::ResetToProgramStart();
    VariblesGlobalText::Text51 = "I have some time\n while the dog is eating meat.";
    DogGrandpa::PositionGo = Vec3(0.0f);
    DogGrandpa::PositionOld = Vec3(0.0f);
  }

  void Run(int frames) { w.Run(frames, kDt); }
  Vec3 Dog() const { return dogObject->transform.Position(); }
  void PutPlayer(const Vec3& p) { player->transform.SetPosition(p); }
  // 75 m from the yard's origin, well beyond the 50 m at which the dog can see.
  void SendPlayerAway() { PutPlayer(Vec3(0, kPlayerRise, -75.0f)); }
  // The dog standing at `at` facing +z, waiting a long while at a guard point (patrolling).
  void StandStill(const Vec3& at = Vec3(0.0f)) {
    // The player leaves first, so that the frame run at the end cannot give the dog a sighting.
    // The search timer of 1000 s keeps the wait from running out during a test, so a change of
    // state comes from what the test does.
    SendPlayerAway();
    VariblesGlobal::game2_PosGrandPA = 1;
    dog->TeleporteT(at);
    dogObject->transform.SetRotation(engine::IdentityQuat());
    dog->State = DogGrandpa::kWait;
    dog->TimerSearch = 1000.0f;
    Run(1);
  }
  void SetShedLocked(bool locked) { w->Find("doorKeyDark")->GetComponent<Door>()->Lock = locked; }
  float Speed() const { return dog->navMeshAgent->speed; }
  std::string Shows() { return dogObject->GetComponentInChildren<engine::Animator>()->ActiveState(); }
  GameObject& CatchCamera() { return *w->FindIncludingInactive("CameraDogPA"); }
  // Puts a bullet right on the dog instead of firing one. Without gravity it stays there, and two
  // frames are run for the contact to be noticed. The caller removes the bullet, and must count
  // those two frames in its timing.
  GameObject* Shoot() {
    GameObject* bullet = w->CreateObject("Bullet");
    bullet->SetTag("bullet");
    bullet->transform.SetPosition(Dog() + Vec3(0, 0.5f, 0));
    bullet->AddComponent<engine::SphereCollider>()->radius = 0.05f;
    bullet->AddComponent<engine::Rigidbody>()->useGravity = false;
    Run(2);
    return bullet;
  }

  TestWorld w{FixtureContent("dog")};
  GameObject* dogObject = nullptr;
  GameObject* player = nullptr;
  GameObject* grandpa = nullptr;
  GameObject* meat = nullptr;
  DogGrandpa* dog = nullptr;
};

// --- Start and following grandpa ------------------------------------------------------------

TEST_F(DogTest, StartsTrottingAfterGrandpaWithTheGuardMarkersGone) {
  EXPECT_EQ(DogGrandpa::PositionGo, grandpa->transform.Position());
  EXPECT_FLOAT_EQ(Speed(), DogGrandpa::kTrotSpeed);
  EXPECT_EQ(dog->DogPos0, Vec3(-25, 0, -25));
  EXPECT_EQ(dog->DogPos3, Vec3(25, 0, 25));
  // The search includes inactive objects, so markers that were merely switched off would fail
  // here. Their places live on in DogPos0 to DogPos3.
  for (const char* marker : {"DogPos0", "DogPos1", "DogPos2", "DogPos3"}) EXPECT_EQ(w->FindIncludingInactive(marker), nullptr);
  EXPECT_FALSE(CatchCamera().ActiveSelf());
  EXPECT_TRUE(dog->ShedLocked());
  Run(kPerSecond);
  EXPECT_EQ(Shows(), "walk");
  EXPECT_GT(Flat(Dog(), Vec3(0)), 2.0f);  // on its way to him
}

TEST_F(DogTest, CatchingUpWithGrandpaItFollowsHimOnWithNoPause) {
  // Whatever the player holds while it follows, grandpa is the target.
  VariblesGlobal::SelectObject = "canoePaddle";
  Vec3 at = grandpa->transform.Position();
  for (int leg = 0; leg < 3; ++leg) {
    SCOPED_TRACE(leg);
    int frames = 0;
    // Each leg is capped at 8 s, so a dog that never arrives fails the check below instead of
    // hanging the test.
    while (Flat(Dog(), at) > DogGrandpa::kArriveDistance && frames < 8 * kPerSecond) {
      Run(1);
      ++frames;
    }
    ASSERT_LE(Flat(Dog(), at), DogGrandpa::kArriveDistance + 0.2f);
    // He has walked on meanwhile; within two frames of arriving the dog is after him again.
    Vec3 moved = at + Vec3(leg % 2 ? -9.0f : 0.0f, 0, leg % 2 ? 0.0f : 9.0f);
    // The legs alternate in direction: 9 m along +z, then 9 m along -x, then +z again. Each new
    // target is thus well outside the arrival distance.
    grandpa->transform.SetPosition(moved);
    Run(2);
    EXPECT_EQ(dog->State, DogGrandpa::kGo);
    EXPECT_EQ(DogGrandpa::PositionGo, moved);
    EXPECT_FLOAT_EQ(Speed(), DogGrandpa::kTrotSpeed);  // following, it never speeds up
    at = moved;
  }
}

// --- Guard points -----------------------------------------------------------------------------

TEST_F(DogTest, GuardPointsByTheShedDoorAndWhatThePlayerCarries) {
  struct Case {
    const char* what;
    bool locked;
    const char* held;
    std::set<int> points;  // indices into DogPos0..DogPos3
  } cases[] = {
      {"shed locked", true, "", {0, 1}},
      {"shed open", false, "", {0, 1, 2, 3}},
      {"the paddle in hand", true, "canoePaddle", {2}},
      {"the board in hand", false, "Wood", {3}},
      {"something else in hand", true, "Knife", {0, 1}},
  };
  // With this set to 1 the dog draws from its guard points instead of following grandpa.
  VariblesGlobal::game2_PosGrandPA = 1;
  const Vec3 points[] = {dog->DogPos0, dog->DogPos1, dog->DogPos2, dog->DogPos3};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetShedLocked(c.locked);
    VariblesGlobal::SelectObject = c.held;
    std::set<int> drawn;
    // The draw is random, so it is repeated until a missing point would be no accident: with four
    // equally likely points, one of them stays undrawn through 200 draws with a chance of about 1
    // in 10^25. No frames run in between, so nothing but GeneratePosition sets the target.
    for (int draw = 0; draw < 200; ++draw) {
      dog->GeneratePosition();
      int found = -1;
      // Exact comparison is intended, as the target must be one of the four points itself. Without
      // a match, found stays -1 and the assertion below stops the test.
      for (int i = 0; i < 4; ++i) found = DogGrandpa::PositionGo == points[i] ? i : found;
      ASSERT_GE(found, 0);
      drawn.insert(found);
    }
    EXPECT_EQ(drawn, c.points);
  }
}

TEST_F(DogTest, AtAGuardPointItWaitsFiveSecondsThenRunsOnFaster) {
  VariblesGlobal::game2_PosGrandPA = 1;
  // Two metres short of the point already counts as arrived, so the wait begins in the very next
  // frame.
  dog->TeleporteT(dog->DogPos1 + Vec3(0, 0, 2.0f));
  DogGrandpa::PositionGo = dog->DogPos1;
  dog->State = DogGrandpa::kGo;
  Run(1);
  ASSERT_EQ(dog->State, DogGrandpa::kWait);
  EXPECT_FLOAT_EQ(Speed(), DogGrandpa::kRunSpeed);
  // With the arrival frame this makes 319 frames, one short of the 320 in 5 s, so it must still be
  // waiting. The two frames further down bring it to 321, which leaves a frame of slack on either
  // side.
  Run(5 * kPerSecond - 2);
  EXPECT_EQ(dog->State, DogGrandpa::kWait);
  EXPECT_EQ(Shows(), "idle");
  Run(2);
  EXPECT_EQ(dog->State, DogGrandpa::kGo);
  // The shed is still locked here, so only the first two points may be drawn.
  EXPECT_TRUE(DogGrandpa::PositionGo == dog->DogPos0 || DogGrandpa::PositionGo == dog->DogPos1);
}

TEST_F(DogTest, StuckForSixSecondsItPicksAnotherPoint) {
  StandStill(Vec3(3, 0, 3));
  // A target 300 m away that the dog does not reach, so only giving up can change PositionGo.
  const Vec3 nowhere(0, 0, 300);
  DogGrandpa::PositionGo = nowhere;
  dog->State = DogGrandpa::kGo;
  float waited = 0;
  while (DogGrandpa::PositionGo == nowhere && waited < 10) {
    Run(1);
    waited += kDt;
  }
  EXPECT_GT(waited, DogGrandpa::kStuckSeconds);
  // Together the two bounds allow the change one or two frames after the limit. With a limit of 6
  // s, which is 384 frames, that means frame 385 or 386.
  EXPECT_LT(waited, DogGrandpa::kStuckSeconds + 3 * kDt);
  EXPECT_TRUE(DogGrandpa::PositionGo == dog->DogPos0 || DogGrandpa::PositionGo == dog->DogPos1);
}

// --- Sight --------------------------------------------------------------------------------------

TEST_F(DogTest, SeesAllRoundWithinFiftyMetresUnlessSomethingIsInTheWay) {
  struct Case {
    const char* what;
    Vec3 offset;  // from the dog, which faces +z
    int state;
    int hidden, gameMode;
    bool seen;
  } cases[] = {
      {"right behind it", {0, kPlayerRise, -3}, DogGrandpa::kGo, 0, 1, true},
      {"to its side, 20 m off", {-20, kPlayerRise, 0}, DogGrandpa::kGo, 0, 1, true},
      {"behind it at 49 m", {0, kPlayerRise, -49}, DogGrandpa::kGo, 0, 1, true},
      {"behind it at 51 m", {0, kPlayerRise, -51}, DogGrandpa::kGo, 0, 1, false},
      {"behind the wall", {0, kPlayerRise, 12}, DogGrandpa::kGo, 0, 1, false},
      {"hidden", {0, kPlayerRise, -3}, DogGrandpa::kGo, 1, 1, false},
      {"ghost mode", {0, kPlayerRise, -3}, DogGrandpa::kGo, 0, 0, false},
      {"while it lies stunned", {0, kPlayerRise, -3}, DogGrandpa::kStunned, 0, 1, false},
      {"while it eats", {0, kPlayerRise, -3}, DogGrandpa::kEat, 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts from the same pose, since the one before may have left the dog chasing.
    // The globals a case changes are put back at the end of the loop.
    StandStill();
    dog->State = c.state;
    // Long timers keep the stun or the meal from running out within the single frame that is
    // tested.
    dog->TimerDie = 100;
    dog->TimerEat = 100;
    VariblesGlobal::PlayerHide = c.hidden;
    VariblesGlobal::GameMode = c.gameMode;
    VariblesGlobal::DogSee = 0;
    // The target is set to the dog's own place, so that finding the player's position there
    // afterwards can only come from the sighting.
    DogGrandpa::PositionGo = Dog();
    PutPlayer(Dog() + c.offset);
    Run(1);
    EXPECT_EQ(VariblesGlobal::DogSee, c.seen ? 1 : 0);
    if (c.seen) {
      EXPECT_EQ(DogGrandpa::PositionGo, player->transform.Position());
      EXPECT_FLOAT_EQ(Speed(), DogGrandpa::kRunSpeed);
    }
    ResetGlobals();
  }
}

TEST_F(DogTest, ItRemembersASightingFourSecondsThenRunsWhereThePlayerWent) {
  StandStill();
  PutPlayer(Vec3(-10, kPlayerRise, -10));
  // The player is about 14 m away in this frame, which starts the four seconds of memory.
  Run(1);
  ASSERT_EQ(VariblesGlobal::DogSee, 1);
  const Vec3 wentTo(40, kPlayerRise, -70);
  PutPlayer(wentTo);  // out of its range
  // 255 frames, one short of 4 s, so the sighting must still hold. The two frames below go just
  // past the limit.
  Run(4 * kPerSecond - 1);
  EXPECT_EQ(VariblesGlobal::DogSee, 1);
  EXPECT_NE(DogGrandpa::PositionGo, wentTo);
  Run(2);
  EXPECT_EQ(VariblesGlobal::DogSee, 0);
  // When the memory lapses, the dog takes the player's position at that moment, though he is about
  // 80 m from where it started and out of its sight.
  EXPECT_EQ(DogGrandpa::PositionGo, wentTo);
}

// --- The meat -----------------------------------------------------------------------------------

TEST_F(DogTest, MeatPutDownNearAChasingDogStopsTheChaseAndTheHintShowsOnce) {
  StandStill();
  dog->State = DogGrandpa::kGo;
  PutPlayer(Vec3(-6, kPlayerRise, -6));  // seen, 8.5 m away: it chases
  Run(1);
  ASSERT_EQ(VariblesGlobal::DogSee, 1);
  ASSERT_EQ(dog->State, DogGrandpa::kGo);
  meat->transform.SetPosition(Dog() + Vec3(4, 0, 0));
  Run(1);
  EXPECT_EQ(dog->State, DogGrandpa::kEat);
  EXPECT_FLOAT_EQ(Speed(), DogGrandpa::kMeatSpeed);
  // The meal's clock may already have lost a frame or two, hence the tolerance.
  EXPECT_NEAR(dog->TimerEat, DogGrandpa::kMealSeconds, 2 * kDt);
  // The player is within 10 m: told once, through the info box.
  EXPECT_EQ(Instantiated("UI/infobox"), 1);
  EXPECT_EQ(VariblesGlobal::infoboxText, VariblesGlobalText::Text51);
  // Eating, it looks at nothing else: standing beside it the player is not bitten.
  Run(2 * kPerSecond);
  EXPECT_EQ(dog->State, DogGrandpa::kEat);
  // Two seconds were enough to cover the 4 m to the meat, so it eats beside it and not from where
  // it stood.
  EXPECT_LE(Flat(Dog(), meat->transform.Position()), DogGrandpa::kEatDistance + 0.3f);
  EXPECT_EQ(Shows(), "eat");
  // One metre is closer than the 1.6 m or so at which the bite test gets a bite, so only the meal
  // holds the dog back.
  PutPlayer(Dog() + Vec3(0, kPlayerRise, 1.0f));
  Run(kPerSecond);
  EXPECT_EQ(dog->State, DogGrandpa::kEat);
  // A bite sets PlayerHide to 1, so 0 shows that none has begun.
  EXPECT_EQ(VariblesGlobal::PlayerHide, 0);
}

TEST_F(DogTest, TheHintWaitsForAClosePlayerAndAFreeInfoBox) {
  struct Case {
    const char* what;
    float playerDistance;
    bool boxOpen;
    int hints;
  } cases[] = {{"player 9 m off", 9, false, 1}, {"player 11 m off", 11, false, 0}, {"a box already open", 5, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StandStill();
    engine::EventLog::Clear();
    // A box left by the previous case would suppress this one's hint. The frame after it lets the
    // removal take effect.
    if (GameObject* old = w->Find("infobox")) w->Destroy(old);
    Run(1);
    if (c.boxOpen) w->Instantiate("UI/infobox")->SetName("infobox");
    // Cleared a second time because opening the box by hand would itself be counted as a hint.
    engine::EventLog::Clear();
    VariblesGlobal::PlayerHide = 1;  // he must not be seen for this
    PutPlayer(Dog() + Vec3(-c.playerDistance, kPlayerRise, 0));
    meat->transform.SetPosition(Dog() + Vec3(3, 0, 0));
    Run(1);
    EXPECT_EQ(dog->State, DogGrandpa::kEat);
    EXPECT_EQ(Instantiated("UI/infobox"), c.hints);
    // Sending the meat home ends the meal. It takes two frames, one to zero the timer and one to
    // leave the eating state, before the next case poses the dog again.
    meat->transform.SetPosition(VariblesGlobal::game2_meatCoor);
    Run(2);
  }
}

TEST_F(DogTest, MeatTakenAwayEndsTheMealAtOnceAndAFullMealLastsAMinute) {
  StandStill();
  meat->transform.SetPosition(Dog() + Vec3(3, 0, 0));
  Run(1);
  ASSERT_EQ(dog->State, DogGrandpa::kEat);
  Run(kPerSecond);
  // The player picks it up: the meat sits hidden at its home, far away.
  meat->transform.SetPosition(VariblesGlobal::game2_meatCoor);
  Run(1);
  // Only the timer has dropped to zero in this frame; the dog changes state in the next one.
  EXPECT_EQ(dog->TimerEat, 0.0f);
  Run(1);
  EXPECT_EQ(dog->State, DogGrandpa::kGo);
  EXPECT_FLOAT_EQ(Speed(), DogGrandpa::kRunSpeed);

  // Put down again and left: a full minute, then what is left goes home.
  StandStill();
  const Vec3 putDown = Dog() + Vec3(3, 0, 0);
  meat->transform.SetPosition(putDown);
  Run(1);
  ASSERT_EQ(dog->State, DogGrandpa::kEat);
  // With the frame that began the meal this is 3839 frames, one short of the 3840 in a minute, and
  // the meat must still lie where it was put.
  Run(60 * kPerSecond - 2);
  EXPECT_EQ(dog->State, DogGrandpa::kEat);
  EXPECT_EQ(meat->transform.Position(), putDown);
  Run(2);
  EXPECT_EQ(dog->State, DogGrandpa::kGo);
  EXPECT_EQ(meat->transform.Position(), VariblesGlobal::game2_meatCoor);
}

// --- The bite -------------------------------------------------------------------------------------

TEST_F(DogTest, ABiteWhileTheShedIsLockedRestartsTheLevel) {
  StandStill();
  // Something in hand, so the test can tell when the player drops it.
  VariblesGlobal::SelectObject = "Knife";
  PutPlayer(Dog() + Vec3(1.5f, kPlayerRise, 0.5f));
  Run(1);
  ASSERT_EQ(dog->State, DogGrandpa::kBite);
  EXPECT_EQ(Instantiated("sound/soundDogAttack"), 1);
  EXPECT_EQ(VariblesGlobal::PlayerHide, 1);
  EXPECT_EQ(VariblesGlobal::tCanvasBlood, 1);
  EXPECT_TRUE(CatchCamera().ActiveSelf());
  EXPECT_EQ(Shows(), "attack");
  // The wind-up is a second and a half.
  Run(kPerSecond * 3 / 2 - 2);
  EXPECT_EQ(dog->State, DogGrandpa::kBite);
  // The item stays in hand through the wind-up and is lost only when it ends, at frame 96, which
  // is 1.5 s.
  EXPECT_EQ(VariblesGlobal::SelectObject, "Knife");
  Run(1);
  EXPECT_EQ(dog->State, DogGrandpa::kKnockedOut);
  EXPECT_EQ(VariblesGlobal::SelectObject, "");
  EXPECT_EQ(VariblesGlobal::ActionDropDown, DropAction::Drop);
  // No longer kinematic, the catch camera is now moved by physics and can fall with the player.
  EXPECT_FALSE(CatchCamera().GetComponent<engine::Rigidbody>()->isKinematic);
  EXPECT_EQ(Instantiated("sound/deadman"), 1);
  EXPECT_EQ(Instantiated("soundHuman/SoundGrannyLaught2"), 0);  // no laugh
  // Four seconds later: one death, the loading panel, and the chapter from the start.
  Run(4 * kPerSecond - 1);
  EXPECT_EQ(VariblesGlobal::Death, 0);
  Run(1);
  EXPECT_EQ(VariblesGlobal::Death, 1);
  EXPECT_EQ(VariblesGlobal::PlayerHide, 0);
  EXPECT_EQ(VariblesGlobal::tCanvasBlood, 0);
  EXPECT_EQ(Instantiated("UI/PanelLoad"), 1);
  bool reloaded = false;
  for (const auto& e : engine::EventLog::Entries()) {
    reloaded |= e.event == "scene_loaded" && e.fields.value("index", -1) == DogGrandpa::kRestartScene;
  }
  EXPECT_TRUE(reloaded);
  // The restart replaces the scene, so the checks after it read globals, the log and the world,
  // and not the dog or player pointers taken from the old scene.
  EXPECT_EQ(w->ActiveScene().name, "level2");
}

TEST_F(DogTest, ABiteAfterTheShedIsOpenWakesThePlayerAtTheSpawnPoint) {
  SetShedLocked(false);
  StandStill(Vec3(5, 0, -5));
  PutPlayer(Dog() + Vec3(0, kPlayerRise, -1.5f));
  Run(1);
  ASSERT_EQ(dog->State, DogGrandpa::kBite);
  Run(kPerSecond * 3 / 2 - 1);  // the wind-up's first frame was the one that saw him
  ASSERT_EQ(dog->State, DogGrandpa::kKnockedOut);
  Run(4 * kPerSecond);
  EXPECT_EQ(VariblesGlobal::Death, 1);
  EXPECT_EQ(Instantiated("UI/PanelLoad"), 0);
  // The counter on screen must follow Death. The level is not reloaded on this path, so the same
  // scene's text is read.
  EXPECT_EQ(w->Find("IcoSkullText")->GetComponent<engine::Text>()->text, "1");
  EXPECT_LT(engine::Distance(player->transform.Position(), w->Find("SpawnPoint")->transform.Position()), 0.05f);
  EXPECT_LT(Flat(Dog(), dog->HumanMaPos), 0.05f);
  EXPECT_FALSE(CatchCamera().ActiveSelf());
  // Kinematic and switched off again, the camera is back as it was before the catch and ready for
  // another.
  EXPECT_TRUE(CatchCamera().GetComponent<engine::Rigidbody>()->isKinematic);
  EXPECT_EQ(dog->State, DogGrandpa::kWait);
}

// --- Stun ------------------------------------------------------------------------------------------

TEST_F(DogTest, AHitStopsItForFiveSecondsButNotDuringABite) {
  StandStill(Vec3(3, 0, 3));
  dog->State = DogGrandpa::kGo;
  // Shoot's two frames count towards the stun: with the 64 and 256 frames below they make 322,
  // just past the 320 in 5 s.
  w->Destroy(Shoot());
  EXPECT_EQ(dog->State, DogGrandpa::kStunned);
  Run(kPerSecond);
  EXPECT_EQ(Shows(), "die");
  Run(4 * kPerSecond);
  EXPECT_EQ(dog->State, DogGrandpa::kGo);
  // Up again, it shows its gait, not the fallen pose under it.
  DogGrandpa::PositionGo = dog->DogPos3;
  Run(kPerSecond);
  EXPECT_EQ(Shows(), "walk");

  StandStill();
  PutPlayer(Dog() + Vec3(1.0f, kPlayerRise, 1.0f));
  Run(1);
  ASSERT_EQ(dog->State, DogGrandpa::kBite);
  // The shot takes two frames of a 96-frame wind-up, so the bite cannot have ended by itself when
  // the state is checked.
  w->Destroy(Shoot());
  EXPECT_EQ(dog->State, DogGrandpa::kBite);
  // The stun clock was not even started, so no stun can follow once the bite is over.
  EXPECT_EQ(dog->TimerDie, 0.0f);
}

// Its tuning is bound: a scene or a script may change it within its limits.
TEST_F(DogTest, ItsTuningIsSetByScriptWithinItsLimits) {
  auto refused = testing_support::PlayScript(w.World(), "set DogGrandPa.DogGrandpa.runSpeed -1\n");
  EXPECT_NE(refused.exitCode, 0);
  EXPECT_NE(refused.message.find("-1 is below 0 m/s"), std::string::npos) << refused.message;
  // A refused value must leave the old one in place, not clamp it to the limit.
  EXPECT_EQ(dog->runSpeed, DogGrandpa::kRunSpeed);

  auto set = testing_support::PlayScript(w.World(), "set DogGrandPa.DogGrandpa.stunSeconds 12\n");
  ASSERT_EQ(set.exitCode, 0) << set.message;
  StandStill(Vec3(3, 0, 3));
  dog->State = DogGrandpa::kGo;
  w->Destroy(Shoot());
  EXPECT_EQ(dog->State, DogGrandpa::kStunned);
  // The stun began somewhere within Shoot's two frames, so a little of the 12 s may already be
  // gone.
  EXPECT_NEAR(dog->TimerDie, 12.0f, 3 * kDt);
}

}  // namespace
}  // namespace game
