// Grandma in a flat test room (tests/fixtures/grandma, scene "level1" so she patrols): what she
// sees, how long she remembers it, the stun, the stuck re-target, the whole catch and how her
// figure and footsteps follow her state.
#include "game/adversaries/HumanMa.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/DebugDraw.h"
#include "engine/core/EventLog.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/adversaries/Sight.h"
#include "game/core/VariblesGlobal.h"
#include "tests/game/adversaries/AdversaryTestSupport.h"
#include "tests/support/ScriptPlay.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>

namespace game {
namespace {

using engine::GameObject;
using engine::Vec3;
using testing_support::FixtureContent;
using testing_support::TestWorld;

// 1/64 s frames: the timers count down in exact binary steps, so "after 1.0 s" is a frame count.
constexpr float kDt = 1.0f / 64.0f;
constexpr int kPerSecond = 64;
constexpr float kPlayerRise = 0.9f;  // the player's origin above the floor (capsule centre)

const std::array<const char*, 5> kPatrolPoints = {"table45", "ChairMainRoom", "pumpkin371", "kitchenFridge",
                                                  "sideTable_4"};

using adversaries_test::Flat;
using adversaries_test::Instantiated;

class GrandmaTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetGlobals(); }
  void TearDown() override { ResetGlobals(); }
  static void ResetGlobals() {
    VariblesGlobal::ResetToProgramStart();
    HumanMa::PositionGo = Vec3(0.0f);
    HumanMa::PositionOld = Vec3(0.0f);
  }

  void Load(const char* scene = "level1") {
    ASSERT_TRUE(w->LoadSceneNow(scene));
    engine::EventLog::Clear();
    w.Run(1, kDt);
    grandma = w->Find("GrandMA");
    ASSERT_NE(grandma, nullptr);
    ma = grandma->GetComponent<HumanMa>();
    player = w->Find("FPSController");
    ASSERT_NE(ma, nullptr);
    ASSERT_NE(player, nullptr);
  }

  void Run(int frames) { w.Run(frames, kDt); }

  // Grandma standing at `at`, facing +z, searching for a long while: she stays where she is
  // and her view does not turn. The player is out of her range.
  void StandStill(const Vec3& at = Vec3(0.0f)) {
    SendPlayerAway();
    ma->TeleporteT(at);
    grandma->transform.SetRotation(engine::IdentityQuat());
    ma->State = HumanMa::kSearch;
    ma->TimerSearch = 1000.0f;
    Run(1);
    ASSERT_LT(engine::Distance(grandma->transform.Forward(), Vec3(0, 0, 1)), 1e-6f);
  }

  Vec3 Her() const { return grandma->transform.Position(); }
  Vec3 Forward() const { return grandma->transform.Forward(); }

  // Where to put the player so that, measured the way grandma measures (3D vectors from her
  // position), he is `distance` away at `angle` degrees from her forward, `kPlayerRise` above
  // her feet, on her right (exactly so, with `exact...`; false if no nearby point gives it).
  bool PlayerAt(float distance, float angle, bool exactDistance, bool exactAngle, Vec3& out) const {
    return adversaries_test::PlayerAt(Her(), Forward(), kPlayerRise, distance, angle, exactDistance, exactAngle, out);
  }

  void PutPlayer(const Vec3& p) { player->transform.SetPosition(p); }
  // Far out of her range: nobody sees him there.
  void SendPlayerAway(float x = 0.0f) { PutPlayer(Vec3(x, kPlayerRise, -80.0f)); }

  // A stun-gun projectile appearing inside her trigger; it is there from the next physics step.
  GameObject* Shoot() {
    GameObject* bullet = w->CreateObject("Bullet");
    bullet->SetTag("bullet");
    bullet->transform.SetPosition(Her() + Vec3(0, 1.0f, 0));
    bullet->AddComponent<engine::SphereCollider>()->radius = 0.05f;
    bullet->AddComponent<engine::Rigidbody>()->useGravity = false;
    Run(2);  // at least one physics step
    return bullet;
  }

  engine::Animator& Figure() { return *grandma->GetComponentInChildren<engine::Animator>(); }
  GameObject& CatchCamera() { return *w->FindIncludingInactive("CameraGrandMA"); }

  // Lets her walk (state 0) towards a target nowhere near the navmesh, so she stands, and runs
  // until the target changes or `seconds` pass; returns the seconds it took (or `seconds`)
  // and the longest she waited.
  float WaitWhileStuck(float seconds, float& longestWait) {
    const Vec3 nowhere(0, 0, 300);
    HumanMa::PositionGo = nowhere;
    ma->State = HumanMa::kWalk;
    longestWait = 0.0f;
    float waited = 0.0f;
    while (waited < seconds && HumanMa::PositionGo == nowhere) {
      Run(1);
      waited += kDt;
      longestWait = std::max(longestWait, ma->TimerZastryala);
    }
    return waited;
  }

  TestWorld w{FixtureContent("grandma")};
  GameObject* grandma = nullptr;
  GameObject* player = nullptr;
  HumanMa* ma = nullptr;
};

// --- Sight ---------------------------------------------------------------------------------

struct SightCase {
  const char* what;
  float distance;
  float angle;  // degrees between (player - grandma) and her forward
  bool exactDistance;
  bool exactAngle;
  bool seen;
  bool caught;
};

TEST_F(GrandmaTest, SeesThePlayerByDistanceConeAndNearRule) {
  const SightCase cases[] = {
      {"catch at exactly 2.0", 2.0f, 0.0f, true, false, true, true},
      {"only a chase at 2.01", 2.01f, 0.0f, false, false, true, false},
      {"just outside the cone beyond 7", 10.0f, 130.05f, false, false, false, false},
      {"just inside the cone beyond 7", 10.0f, 129.95f, false, false, true, false},
      {"outside the cone but within 7", 6.5f, 130.05f, false, false, true, false},
      {"behind her at exactly 7.0", 7.0f, 170.0f, true, false, true, false},
      {"behind her at 7.01", 7.01f, 170.0f, false, false, false, false},
      // (off to the side of the wall that stands straight ahead of her)
      {"ahead at exactly 50.0", 50.0f, 20.0f, true, false, true, false},
      {"ahead at 50.01", 50.01f, 20.0f, false, false, false, false},
  };
  Load();
  for (const SightCase& c : cases) {
    SCOPED_TRACE(c.what);
    StandStill();
    Vec3 p;
    ASSERT_TRUE(PlayerAt(c.distance, c.angle, c.exactDistance, c.exactAngle, p));
    PutPlayer(p);
    VariblesGlobal::MaSee = 0;
    HumanMa::PositionGo = Vec3(-15, 0, -15);
    ma->State = HumanMa::kWalk;  // a sighting while searching would also draw a patrol point
    Run(1);
    EXPECT_EQ(VariblesGlobal::MaSee, c.seen ? 1 : 0);
    EXPECT_EQ(ma->State == HumanMa::kAttack, c.caught);
    if (c.seen) {
      EXPECT_EQ(HumanMa::PositionGo, p);  // she heads for him
    }
    SendPlayerAway();
    // Let a started catch run out so the next case starts clean.
    if (c.caught) Run(6 * kPerSecond);
    ResetGlobals();
  }
}

TEST_F(GrandmaTest, PlayerExactlyOnTheConeEdgeIsSeenOnlyWhenNear) {
  Load();
  for (float distance : {10.0f, 7.0f}) {
    SCOPED_TRACE(distance);
    StandStill();
    Vec3 p;
    if (!PlayerAt(distance, 130.0f, true, true, p)) {
      GTEST_SKIP() << "no float position exactly on the edge";
    }
    ASSERT_EQ(engine::AngleBetween(p - Her(), Forward()), ma->AngleSee);
    PutPlayer(p);
    VariblesGlobal::MaSee = 0;
    Run(1);
    EXPECT_EQ(VariblesGlobal::MaSee, distance <= 7.0f ? 1 : 0);
    SendPlayerAway();
    Run(1);
  }
}

TEST_F(GrandmaTest, NobodyIsSeenHiddenInGhostModeStunnedOrBehindAWall) {
  struct Blind {
    const char* what;
    Vec3 offset;  // from her, with her facing +z
    int playerHide, gameMode, state;
    bool seen;
  };
  const Blind cases[] = {
      {"hidden", Vec3(0, kPlayerRise, 1.5f), 1, 1, HumanMa::kSearch, false},
      {"ghost mode", Vec3(0, kPlayerRise, 1.5f), 0, 0, HumanMa::kSearch, false},
      {"she is stunned", Vec3(0, kPlayerRise, 1.5f), 0, 1, HumanMa::kStunned, false},
      {"the wall in between", Vec3(0, kPlayerRise, 12.0f), 0, 1, HumanMa::kSearch, false},
      {"beside the wall, a clear line", Vec3(6.0f, kPlayerRise, 12.0f), 0, 1, HumanMa::kSearch, true},
  };
  Load();
  for (const Blind& c : cases) {
    SCOPED_TRACE(c.what);
    StandStill();
    VariblesGlobal::PlayerHide = c.playerHide;
    VariblesGlobal::GameMode = c.gameMode;
    ma->State = c.state;
    ma->TimerDie = 100.0f;
    PutPlayer(Her() + c.offset);
    Run(1);
    EXPECT_EQ(VariblesGlobal::MaSee, c.seen ? 1 : 0);
    EXPECT_NE(ma->State, HumanMa::kAttack);
    SendPlayerAway();
    ResetGlobals();
  }
}

// The debug lines (F3) show each look: green up to his head, red up to what blocked it, no ray
// when he is outside her cone (her gaze and near circle are drawn either way).
TEST_F(GrandmaTest, WithTheDebugLinesOnEachLookDrawsItsRay) {
  struct Look {
    const char* what;
    Vec3 offset;  // from her, with her facing +z
    int lines;
    bool seen;
    float farthest;  // the ray ends at most this far from her eyes, m
  };
  const Look cases[] = {
      {"the wall in between", Vec3(0, kPlayerRise, 12.0f), 1, false, 11.0f},
      {"beside the wall, a clear line", Vec3(6.0f, kPlayerRise, 12.0f), 1, true, 13.5f},
      {"behind her, out of the cone", Vec3(0, kPlayerRise, -20.0f), 0, false, 0.0f},
  };
  Load();
  engine::DebugDraw::SetEnabled(true);
  for (const Look& c : cases) {
    SCOPED_TRACE(c.what);
    StandStill();
    PutPlayer(Her() + c.offset);
    engine::DebugDraw::Clear();
    Run(1);
    const Vec3 eye = Her() + Vec3(0, 1.7f, 0);
    std::vector<engine::DebugDraw::Line> rays;
    for (const auto& line : engine::DebugDraw::Lines()) {
      if (engine::Distance(line.from, eye) < 0.05f && line.color != kSightGazeColor) rays.push_back(line);
    }
    ASSERT_EQ(int(rays.size()), c.lines);
    if (rays.empty()) continue;
    EXPECT_EQ(rays[0].color.g > rays[0].color.r, c.seen);
    EXPECT_LT(engine::Distance(rays[0].to, eye), c.farthest);
    if (c.seen) {
      EXPECT_LT(engine::Distance(rays[0].to, player->transform.Position() + Vec3(0, 0.8f, 0)), 0.5f);
    }
    SendPlayerAway();
    ResetGlobals();
  }
  engine::DebugDraw::SetEnabled(false);
}

TEST_F(GrandmaTest, SightingIsRememberedJustOverASecondThenTheTargetJumpsOnce) {
  Load();
  StandStill();
  Vec3 seenAt;
  ASSERT_TRUE(PlayerAt(5.0f, 30.0f, false, false, seenAt));
  PutPlayer(seenAt);
  ma->State = HumanMa::kWalk;
  Run(1);
  ASSERT_EQ(VariblesGlobal::MaSee, 1);
  ASSERT_EQ(HumanMa::PositionGo, seenAt);

  // He slips away out of range; she goes on to where she saw him.
  SendPlayerAway(0.0f);
  Run(30);
  const Vec3 wentTo(30.0f, kPlayerRise, -80.0f);
  PutPlayer(wentTo);
  Run(33);  // 64/64 s since the sighting: not yet more than a second
  EXPECT_EQ(VariblesGlobal::MaSee, 1);
  EXPECT_EQ(HumanMa::PositionGo, seenAt);
  Run(1);   // just over a second
  EXPECT_EQ(VariblesGlobal::MaSee, 0);
  EXPECT_EQ(HumanMa::PositionGo, wentTo);

  // Only once: later moves of his are not followed.
  PutPlayer(Vec3(-30.0f, kPlayerRise, -80.0f));
  Run(kPerSecond);
  EXPECT_EQ(HumanMa::PositionGo, wentTo);
}

// Her tuning is bound: a scene or a script may change it within its limits.
TEST_F(GrandmaTest, HerTuningIsSetByScriptWithinItsLimits) {
  Load();
  auto refused = testing_support::PlayScript(w.World(), "set GrandMA.HumanMa.catchDistance -1\n");
  EXPECT_NE(refused.exitCode, 0);
  EXPECT_NE(refused.message.find("-1 is below 0 m"), std::string::npos) << refused.message;
  EXPECT_EQ(ma->catchDistance, HumanMa::kCatchDistance);

  auto set = testing_support::PlayScript(w.World(),
                                         "set GrandMA.HumanMa.catchDistance 3\nset GrandMA.HumanMa.stunSeconds 30\n");
  ASSERT_EQ(set.exitCode, 0) << set.message;
  StandStill();
  Vec3 p;
  ASSERT_TRUE(PlayerAt(2.5f, 0.0f, false, false, p));
  PutPlayer(p);
  ma->State = HumanMa::kWalk;
  Run(1);
  EXPECT_EQ(ma->State, HumanMa::kAttack) << "caught at 2.5 m with a reach of 3 m";
  SendPlayerAway();
  Run(6 * kPerSecond);
  ResetGlobals();

  StandStill(Vec3(2.0f, 0, 2.0f));
  w->Destroy(Shoot());
  EXPECT_EQ(ma->State, HumanMa::kStunned);
  EXPECT_NEAR(ma->TimerDie, 30.0f, 3 * kDt);
}

// --- Stun ----------------------------------------------------------------------------------

TEST_F(GrandmaTest, ProjectileStunsHerForTwoMinutesInStatesZeroToTwo) {
  Load();
  for (int state : {HumanMa::kWalk, HumanMa::kSearch, HumanMa::kStunned}) {
    SCOPED_TRACE(state);
    StandStill(Vec3(2.0f, 0, 2.0f));
    ma->State = state;
    ma->TimerDie = 30.0f;  // an earlier stun, half over
    GameObject* bullet = Shoot();
    EXPECT_EQ(ma->State, HumanMa::kStunned);
    EXPECT_NEAR(ma->TimerDie, HumanMa::kStunSeconds, 3 * kDt);
    w->Destroy(bullet);
    Run(1);
  }
  // Down: she stays put and shows it.
  HumanMa::PositionGo = Vec3(-15, 0, -15);
  Vec3 before = Her();
  Run(kPerSecond);
  EXPECT_LT(Flat(Her(), before), 0.02f);
  EXPECT_EQ(Figure().ActiveState(), "die");
  EXPECT_NEAR(ma->TimerDie, HumanMa::kStunSeconds - 1.0f, 4 * kDt);

  // A second hit while she lies there starts the two minutes again.
  w->Destroy(Shoot());
  EXPECT_NEAR(ma->TimerDie, HumanMa::kStunSeconds, 3 * kDt);

  // When it wears off she walks on.
  ma->TimerDie = 0.5f;
  Run(kPerSecond);
  EXPECT_EQ(ma->State, HumanMa::kWalk);
  Run(kPerSecond);
  EXPECT_GT(Flat(Her(), before), 1.0f);
}

TEST_F(GrandmaTest, ProjectileDuringTheCatchIsIgnored) {
  Load();
  StandStill();
  Vec3 p;
  ASSERT_TRUE(PlayerAt(1.5f, 0.0f, false, false, p));
  PutPlayer(p);
  Run(1);
  ASSERT_EQ(ma->State, HumanMa::kAttack);
  w->Destroy(Shoot());
  EXPECT_EQ(ma->State, HumanMa::kAttack);
  EXPECT_EQ(ma->TimerDie, 0.0f);
  Run(kPerSecond);
  ASSERT_EQ(ma->State, HumanMa::kKnockedOut);
  w->Destroy(Shoot());
  EXPECT_EQ(ma->State, HumanMa::kKnockedOut);
  EXPECT_EQ(ma->TimerDie, 0.0f);
}

// --- Stuck ---------------------------------------------------------------------------------

TEST_F(GrandmaTest, StuckForSixSecondsSheChoosesANewPatrolPoint) {
  Load();
  StandStill(Vec3(3, 0, 3));
  float longest = 0;
  float took = WaitWhileStuck(10.0f, longest);
  EXPECT_GT(took, HumanMa::kStuckSeconds);
  EXPECT_LT(took, HumanMa::kStuckSeconds + 3 * kDt);
  EXPECT_GT(longest, HumanMa::kStuckSeconds - 3 * kDt);
  EXPECT_EQ(ma->TimerZastryala, 0.0f);
  bool isPatrolPoint = false;
  for (const char* name : kPatrolPoints) isPatrolPoint |= HumanMa::PositionGo == w->Find(name)->transform.Position();
  EXPECT_TRUE(isPatrolPoint);
  // She walks there now.
  Vec3 before = Her();
  Run(kPerSecond);
  EXPECT_GT(Flat(Her(), before), 1.0f);
  EXPECT_EQ(Figure().ActiveState(), "walk");
}

TEST_F(GrandmaTest, StuckInASceneWithoutPatrolTheWaitRepeats) {
  HumanMa::PositionGo = Vec3(5, 0, 5);
  Load("cellar");
  EXPECT_EQ(HumanMa::PositionGo, Vec3(5, 0, 5));  // her first target is what it was
  StandStill(Vec3(3, 0, 3));
  float longest = 0;
  float took = WaitWhileStuck(13.0f, longest);
  EXPECT_GE(took, 13.0f);  // the target never changed
  EXPECT_LT(longest, HumanMa::kStuckSeconds + 2 * kDt);
  // Two waits of six seconds ran out: the clock started again after each.
  EXPECT_GT(ma->TimerZastryala, 0.5f);
  EXPECT_LT(ma->TimerZastryala, 1.5f);
  EXPECT_EQ(Figure().ActiveState(), "idle");
}

// --- The catch -----------------------------------------------------------------------------

TEST_F(GrandmaTest, CatchWindUpKickAndRespawn) {
  Load();
  GameObject& camera = CatchCamera();
  const Vec3 cameraLocal = camera.transform.LocalPosition();
  const Vec3 start = ma->HumanMaPos;
  EXPECT_FALSE(camera.ActiveSelf());
  StandStill(Vec3(4, 0, -3));
  VariblesGlobal::SelectObject = "Screwdriver";
  Vec3 p;
  ASSERT_TRUE(PlayerAt(1.5f, 10.0f, false, false, p));
  PutPlayer(p);

  // Caught: her camera takes the view, nobody sees him any more.
  Run(1);
  ASSERT_EQ(ma->State, HumanMa::kAttack);
  EXPECT_EQ(VariblesGlobal::PlayerHide, 1);
  EXPECT_TRUE(camera.ActiveInHierarchy());
  EXPECT_EQ(engine::Camera::Drawing(), camera.GetComponent<engine::Camera>());
  EXPECT_EQ(Figure().ActiveState(), "attack");
  Vec3 herAtCatch = Her();

  // The wind-up: 1.0 s from the first attack frame.
  Run(kPerSecond - 2);
  EXPECT_EQ(ma->State, HumanMa::kAttack);
  EXPECT_EQ(VariblesGlobal::ActionDropDown, DropAction::None);
  EXPECT_EQ(VariblesGlobal::SelectObject, "Screwdriver");
  EXPECT_LT(Flat(Her(), herAtCatch), 0.01f);  // she stands while she winds up
  float rollBefore = camera.transform.EulerAngles().z;
  Run(1);

  // The kick.
  ASSERT_EQ(ma->State, HumanMa::kKnockedOut);
  EXPECT_EQ(VariblesGlobal::ActionDropDown, DropAction::Drop);
  EXPECT_EQ(VariblesGlobal::SelectObject, "");
  EXPECT_EQ(VariblesGlobal::tCanvasBlood, 1);
  EXPECT_EQ(ma->TimerAttack, HumanMa::kWindUpSeconds);
  float roll = std::fmod(camera.transform.EulerAngles().z - rollBefore + 360.0f, 360.0f);
  EXPECT_NEAR(roll, 360.0f + HumanMa::kCameraRoll, 0.5f);
  auto* body = camera.GetComponent<engine::Rigidbody>();
  EXPECT_FALSE(body->isKinematic);
  EXPECT_EQ(Instantiated("sound/kickSound"), 1);
  EXPECT_EQ(Instantiated("sound/deadman"), 1);
  Vec3 cameraAtKick = camera.transform.Position();
  Run(8);
  EXPECT_GT(engine::Length(body->Velocity()), 1.0f);
  EXPECT_GT(engine::Distance(camera.transform.Position(), cameraAtKick), 0.3f);

  // 4.0 s after the kick: counted, shown, everyone back in place.
  Run(4 * kPerSecond - 9);
  EXPECT_EQ(ma->State, HumanMa::kKnockedOut);
  EXPECT_EQ(VariblesGlobal::Death, 0);
  Run(1);
  EXPECT_EQ(VariblesGlobal::Death, 1);
  EXPECT_EQ(w->Find("IcoSkullText")->GetComponent<engine::Text>()->text, "1");
  EXPECT_EQ(engine::Distance(player->transform.Position(), w->Find("SpawnPoint")->transform.Position()), 0.0f);
  EXPECT_TRUE(player->GetComponent<engine::CharacterController>()->Enabled());
  EXPECT_LT(Flat(Her(), start), 0.05f);
  EXPECT_EQ(ma->State, HumanMa::kWalk);
  EXPECT_EQ(VariblesGlobal::PlayerHide, 0);
  EXPECT_EQ(VariblesGlobal::tCanvasBlood, 0);
  EXPECT_EQ(ma->TimerAttackOfftime, HumanMa::kKnockedOutSeconds);
  EXPECT_FALSE(camera.ActiveSelf());
  EXPECT_TRUE(body->isKinematic);
  EXPECT_LT(engine::Distance(camera.transform.LocalPosition(), cameraLocal), 1e-4f);
  EXPECT_LT(engine::Distance(camera.transform.LocalEulerAngles(), ma->CameraGrandMArot), 1e-3f);
  EXPECT_NE(engine::Camera::Drawing(), camera.GetComponent<engine::Camera>());
}

TEST_F(GrandmaTest, SheLaughsAtTheKickWhenTheDrawIsZero) {
  // Seeds whose first draw in [0, 3) is zero, and one whose first is not.
  auto firstDraw = [](uint64_t seed) {
    engine::Random r;
    r.Seed(seed);
    return r.Range(0, 3);
  };
  uint64_t laughSeed = 1, quietSeed = 1;
  while (firstDraw(laughSeed) != 0) ++laughSeed;
  while (firstDraw(quietSeed) == 0) ++quietSeed;
  Load();
  for (uint64_t seed : {laughSeed, quietSeed}) {
    SCOPED_TRACE(seed);
    StandStill();
    engine::EventLog::Clear();
    Vec3 p;
    ASSERT_TRUE(PlayerAt(1.5f, 0.0f, false, false, p));
    PutPlayer(p);
    w->random.Seed(seed);  // the kick's draw is the first one from here
    Run(kPerSecond);
    ASSERT_EQ(ma->State, HumanMa::kKnockedOut);
    EXPECT_EQ(Instantiated("soundHuman/SoundGrannyLaught2"), seed == laughSeed ? 1 : 0);
    Run(5 * kPerSecond);
    SendPlayerAway();
  }
}

// --- Figure and footsteps ------------------------------------------------------------------

TEST_F(GrandmaTest, SetAnimateSetsExactlyOneBoolAndStepsOnlyWhileWalking) {
  Load();
  engine::Animator& figure = Figure();
  auto* steps = grandma->GetComponent<engine::AudioSource>();
  for (const char* name : {"idle", "walk", "search", "attack", "die", "walk"}) {
    SCOPED_TRACE(name);
    ma->SetAnimate(name);
    for (const char* b : {"die", "search", "idle", "attack", "walk"}) {
      EXPECT_EQ(figure.GetBool(b), std::string(b) == name) << b;
    }
    EXPECT_EQ(steps->volume, std::string(name) == "walk" ? 1.0f : 0.0f);
    EXPECT_EQ(ma->AnimT2, name);
  }
  // The same name again changes nothing.
  figure.SetBool("idle", true);
  steps->volume = 0.5f;
  ma->SetAnimate("walk");
  EXPECT_TRUE(figure.GetBool("idle"));
  EXPECT_EQ(steps->volume, 0.5f);
}

TEST_F(GrandmaTest, StepsAreHeardWhileSheWalksAndNotWhileSheSearches) {
  Load();
  auto* steps = grandma->GetComponent<engine::AudioSource>();
  EXPECT_TRUE(steps->loop);
  // She starts out for the first patrol point.
  EXPECT_EQ(HumanMa::PositionGo, w->Find("table45")->transform.Position());
  Run(kPerSecond / 2);
  EXPECT_EQ(ma->State, HumanMa::kWalk);
  EXPECT_EQ(steps->volume, 1.0f);
  EXPECT_TRUE(steps->IsPlaying());
  EXPECT_EQ(Figure().ActiveState(), "walk");
  // Arrived: she searches in silence for five seconds.
  HumanMa::PositionGo = Her() + Vec3(1.0f, 0, 0);
  Run(2);
  EXPECT_EQ(ma->State, HumanMa::kSearch);
  EXPECT_EQ(steps->volume, 0.0f);
  EXPECT_TRUE(steps->IsPlaying());  // the loop goes on, silent
  Run(2);
  EXPECT_EQ(Figure().ActiveState(), "search");
  Run(5 * kPerSecond);
  EXPECT_EQ(ma->State, HumanMa::kWalk);
  EXPECT_EQ(steps->volume, 1.0f);
}

}  // namespace
}  // namespace game
