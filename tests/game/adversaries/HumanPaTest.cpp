// Grandpa in the flat test room (tests/fixtures/grandma, scene "post"): his post, his wider
// eyes, the alarm he answers and forgets, the walk out and back, the stuck re-target, the long
// stun, his laughs at a catch and where it puts him back; and the camera zones that raise his
// alarm.
#include "game/adversaries/HumanPa.h"

#include "engine/anim/Animator.h"
#include "engine/core/EventLog.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/VariblesGlobal.h"
#include "tests/game/adversaries/AdversaryTestSupport.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

using adversaries_test::Flat;
using adversaries_test::Instantiated;
using engine::GameObject;
using engine::Vec3;

constexpr float kDt = 1.0f / 64.0f;
constexpr int kPerSecond = 64;
constexpr float kPlayerRise = 0.9f;
const Vec3 kPost(0, 0, 0);

class GrandpaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    ASSERT_TRUE(w->LoadSceneNow("post"));
    engine::EventLog::Clear();
    w.Run(1, kDt);
    grandpa = w->Find("GrandPA");
    ASSERT_NE(grandpa, nullptr);
    pa = grandpa->GetComponent<HumanPa>();
    player = w->Find("FPSController");
    ASSERT_NE(pa, nullptr);
    ASSERT_NE(player, nullptr);
  }
  void TearDown() override { ResetGlobals(); }
  static void ResetGlobals() {
    VariblesGlobal::ResetToProgramStart();
    HumanPa::PositionGo = Vec3(0.0f);
    HumanPa::PositionOld = Vec3(0.0f);
    HumanPa::CameraPosition = true;
    HumanPa::State2 = 0;
  }

  void Run(int frames) { w.Run(frames, kDt); }
  void RunSeconds(float seconds) { w.RunSeconds(seconds, kDt); }
  Vec3 Him() const { return grandpa->transform.Position(); }
  void PutPlayer(const Vec3& p) { player->transform.SetPosition(p); }
  void SendPlayerAway() { PutPlayer(Vec3(0, kPlayerRise, -80)); }
  std::string Animation() { return grandpa->GetComponentInChildren<engine::Animator>()->ActiveState(); }
  // Ghost mode: nobody is seen, so only the alarm sends him.
  static void Unseen() { VariblesGlobal::GameMode = 0; }

  // Grandpa at `at`, facing +z, searching for a long while: he stays and his view does not turn.
  void StandStill(const Vec3& at) {
    SendPlayerAway();
    pa->TeleporteT(at);
    grandpa->transform.SetRotation(engine::IdentityQuat());
    pa->State = HumanPa::kSearch;
    pa->TimerSearch = 1000.0f;
    Run(1);
  }
  // Runs until he idles at his post again (or `seconds` pass).
  bool BackAtPost(float seconds) {
    for (float t = 0; t < seconds; t += kDt) {
      Run(1);
      if (pa->State == HumanPa::kWalk && HumanPa::CameraPosition && Flat(Him(), kPost) <= HumanPa::kAtPost) return true;
    }
    return false;
  }
  GameObject* Shoot() {
    GameObject* bullet = w->CreateObject("Bullet");
    bullet->SetTag("bullet");
    bullet->transform.SetPosition(Him() + Vec3(0, 1.0f, 0));
    bullet->AddComponent<engine::SphereCollider>()->radius = 0.05f;
    bullet->AddComponent<engine::Rigidbody>()->useGravity = false;
    Run(2);
    return bullet;
  }

  testing_support::TestWorld w{testing_support::FixtureContent("grandma")};
  GameObject* grandpa = nullptr;
  GameObject* player = nullptr;
  HumanPa* pa = nullptr;
};

TEST_F(GrandpaTest, HeTakesHisPostFromTheMarkerAndStandsGuardThere) {
  EXPECT_EQ(w->Find(HumanPa::kPost), nullptr) << "the marker is gone once he has read it";
  EXPECT_EQ(pa->DefaultPosition, kPost);
  EXPECT_EQ(pa->HumanPAPos, kPost);
  EXPECT_EQ(HumanPa::PositionGo, kPost);
  EXPECT_FALSE(w->FindIncludingInactive("CameraGrandPA")->ActiveSelf());
  RunSeconds(2.0f);
  EXPECT_EQ(pa->State, HumanPa::kWalk);
  EXPECT_TRUE(HumanPa::CameraPosition);
  EXPECT_LE(Flat(Him(), kPost), HumanPa::kAtPost);
  EXPECT_EQ(Animation(), "idle");
  // A level start leaves the class-wide flag alone: away from the post it stays false.
  HumanPa::CameraPosition = false;
  ASSERT_TRUE(w->LoadSceneNow("post"));
  EXPECT_FALSE(HumanPa::CameraPosition);
}

TEST_F(GrandpaTest, HeSeesInAWiderConeThanGrandmaAndAnyoneWithinSeven) {
  struct Case {
    const char* what;
    float distance, angle;
    bool seen;
  };
  const Case cases[] = {
      {"inside his cone beyond 7", 10.0f, 149.9f, true},
      {"just outside his cone beyond 7", 10.0f, 150.1f, false},
      {"behind him within 7", 6.9f, 175.0f, true},
      {"behind him beyond 7", 7.1f, 175.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StandStill(Vec3(0, 0, -5));  // clear of the wall ahead of the post
    Vec3 p;
    ASSERT_TRUE(adversaries_test::PlayerAt(Him(), grandpa->transform.Forward(), kPlayerRise, c.distance, c.angle,
                                           false, false, p));
    PutPlayer(p);
    pa->State = HumanPa::kWalk;  // a sighting while searching ends the search, back to the post
    Run(1);
    EXPECT_EQ(VariblesGlobal::PaSee, c.seen ? 1 : 0);
    EXPECT_EQ(VariblesGlobal::MaSee, 0) << "grandma's memory is hers";
    if (c.seen) {
      EXPECT_EQ(HumanPa::PositionGo, p);
    }
    ResetGlobals();
  }
}

TEST_F(GrandpaTest, AnAlarmSendsHimWhereThePlayerStandsThatFrame) {
  Unseen();
  RunSeconds(1.0f);
  const Vec3 there(9.0f, kPlayerRise, -12.0f);
  PutPlayer(there);
  HumanPa::State2 = 1;
  Run(1);
  EXPECT_EQ(HumanPa::State2, 0) << "answered and cleared";
  EXPECT_EQ(HumanPa::PositionGo, there);
  // Only that frame's place: where he goes later is not followed.
  PutPlayer(Vec3(-9.0f, kPlayerRise, -12.0f));
  RunSeconds(1.5f);
  EXPECT_EQ(HumanPa::PositionGo, there);
  EXPECT_FALSE(HumanPa::CameraPosition) << "he has left his post";
  EXPECT_EQ(Animation(), "walk");
  // An alarm while he is away is answered all the same.
  HumanPa::State2 = 1;
  Run(1);
  EXPECT_EQ(HumanPa::State2, 0);
  EXPECT_EQ(HumanPa::PositionGo, Vec3(-9.0f, kPlayerRise, -12.0f));
}

TEST_F(GrandpaTest, HeWalksOutSearchesAndComesBackToHisPost) {
  Unseen();
  RunSeconds(1.0f);
  PutPlayer(Vec3(8.0f, kPlayerRise, -10.0f));
  HumanPa::State2 = 1;
  Run(1);
  SendPlayerAway();
  float walked = 0;
  while (pa->State == HumanPa::kWalk && walked < 15.0f) {
    Run(1);
    walked += kDt;
  }
  ASSERT_EQ(pa->State, HumanPa::kSearch) << "he never got there";
  EXPECT_LE(Flat(Him(), Vec3(8, 0, -10)), HumanPa::kArriveDistance + 0.1f);
  EXPECT_NEAR(pa->TimerSearch, HumanPa::kSearchSeconds, 2 * kDt);
  RunSeconds(HumanPa::kSearchSeconds + 0.1f);
  EXPECT_EQ(HumanPa::PositionGo, kPost);
  EXPECT_TRUE(BackAtPost(20.0f)) << "his agent must bring him within 1.0 of the post";
  EXPECT_EQ(Animation(), "idle");
}

TEST_F(GrandpaTest, ATargetNearHisPostNeverStartsASearch) {
  RunSeconds(1.0f);
  ASSERT_TRUE(HumanPa::CameraPosition);
  HumanPa::PositionGo = kPost + Vec3(1.5f, 0, 0.8f);
  for (int i = 0; i < 6 * kPerSecond; ++i) {
    Run(1);
    ASSERT_NE(pa->State, HumanPa::kSearch);
  }
  EXPECT_EQ(HumanPa::PositionGo, kPost);
  EXPECT_LE(Flat(Him(), kPost), HumanPa::kAtPost);
}

TEST_F(GrandpaTest, AnAlarmDuringASearchIsLostWhenTheSearchEnds) {
  Unseen();
  StandStill(Vec3(6, 0, -6));
  pa->TimerSearch = 0.5f;
  HumanPa::CameraPosition = false;
  PutPlayer(Vec3(-10, kPlayerRise, -10));
  HumanPa::State2 = 1;
  Run(1);
  EXPECT_EQ(HumanPa::PositionGo, Vec3(-10, kPlayerRise, -10));
  RunSeconds(0.6f);
  EXPECT_EQ(pa->State, HumanPa::kWalk);
  EXPECT_EQ(HumanPa::PositionGo, kPost);
}

TEST_F(GrandpaTest, StunnedTwoHundredSecondsHeStillHearsAnAlarmAndGoesOnceUp) {
  RunSeconds(1.0f);
  w->Destroy(Shoot());
  ASSERT_EQ(pa->State, HumanPa::kStunned);
  EXPECT_NEAR(pa->TimerDie, HumanPa::kStunSeconds, 3 * kDt);
  EXPECT_EQ(HumanPa::kStunSeconds, 200.0f);
  const Vec3 down = Him();
  PutPlayer(Vec3(8, kPlayerRise, -10));
  HumanPa::State2 = 1;
  Run(1);
  EXPECT_EQ(HumanPa::State2, 0) << "heard while down";
  EXPECT_EQ(HumanPa::PositionGo, Vec3(8, kPlayerRise, -10));
  SendPlayerAway();
  RunSeconds(2.0f);
  EXPECT_LT(Flat(Him(), down), 0.02f) << "he lies where he fell";
  EXPECT_EQ(Animation(), "die");
  pa->TimerDie = 0.2f;
  RunSeconds(2.0f);
  EXPECT_EQ(pa->State, HumanPa::kWalk);
  EXPECT_GT(Flat(Him(), down), 1.0f) << "up again, he goes where the alarm said";
}

TEST_F(GrandpaTest, AHitDuringTheCatchIsIgnored) {
  StandStill(Vec3(0, 0, -5));
  PutPlayer(Vec3(0, kPlayerRise, -3.6f));
  Run(1);
  ASSERT_EQ(pa->State, HumanPa::kAttack);
  w->Destroy(Shoot());
  EXPECT_EQ(pa->State, HumanPa::kAttack);
  EXPECT_EQ(pa->TimerDie, 0.0f);
}

TEST_F(GrandpaTest, StandingStillSixSecondsHeTurnsBackToHisPost) {
  RunSeconds(1.0f);
  HumanPa::PositionGo = Vec3(0, 0, 300);  // nowhere he can walk to
  pa->TimerZastryala = 0.0f;               // (he has been standing at his post until now)
  float waited = 0;
  while (HumanPa::PositionGo != kPost && waited < 10.0f) {
    Run(1);
    waited += kDt;
  }
  EXPECT_GT(waited, HumanPa::kStuckSeconds);
  EXPECT_LT(waited, HumanPa::kStuckSeconds + 3 * kDt);
  EXPECT_EQ(pa->TimerZastryala, 0.0f);
}

// Idling at his post, he stands still all the time; an alarm that comes just as that time runs
// past six seconds still sends him (he has had no time yet to take a step towards it).
TEST_F(GrandpaTest, AnAlarmAsHisStandingTimeRunsOutStillSendsHim) {
  Unseen();
  RunSeconds(1.0f);
  ASSERT_TRUE(HumanPa::CameraPosition);
  pa->TimerZastryala = HumanPa::kStuckSeconds - 0.5f * kDt;
  const Vec3 there(9.0f, kPlayerRise, -12.0f);
  PutPlayer(there);
  HumanPa::State2 = 1;
  Run(1);
  EXPECT_EQ(HumanPa::PositionGo, there);
  RunSeconds(1.5f);
  EXPECT_EQ(HumanPa::PositionGo, there);
  EXPECT_GT(Flat(Him(), kPost), 1.0f) << "he is on his way";
}

TEST_F(GrandpaTest, ACatchEndsWithHimAtHisPostAndOneLaughInTwoOfFourDraws) {
  // Seeds whose first draw in [0, 4) is each value.
  auto firstDraw = [](uint64_t seed) {
    engine::Random r;
    r.Seed(seed);
    return r.Range(0, 4);
  };
  uint64_t seeds[4] = {0, 0, 0, 0};
  int found = 0;
  for (uint64_t seed = 1; found < 4 && seed < 1000; ++seed) {
    int d = firstDraw(seed);
    if (seeds[d] == 0) seeds[d] = seed, ++found;
  }
  ASSERT_EQ(found, 4);
  const char* laughs[4] = {"soundHuman/SoundGrandpaLaught1", "soundHuman/SoundGrannyLaught1", nullptr, nullptr};
  for (int draw = 0; draw < 4; ++draw) {
    SCOPED_TRACE(draw);
    StandStill(Vec3(3, 0, -6));
    engine::EventLog::Clear();
    PutPlayer(Vec3(3, kPlayerRise, -4.6f));
    w->random.Seed(seeds[draw]);  // the kick's draw is the first one from here
    Run(kPerSecond);
    ASSERT_EQ(pa->State, HumanPa::kKnockedOut);
    EXPECT_EQ(Instantiated("sound/kickSound"), 1);
    EXPECT_EQ(Instantiated("sound/deadman"), 1);
    for (const char* laugh : {"soundHuman/SoundGrandpaLaught1", "soundHuman/SoundGrannyLaught1"}) {
      EXPECT_EQ(Instantiated(laugh), laughs[draw] && std::string(laughs[draw]) == laugh ? 1 : 0) << laugh;
    }
    EXPECT_EQ(Instantiated("soundHuman/SoundGrannyLaught2"), 0);
    for (int i = 0; i < 5 * kPerSecond && VariblesGlobal::Death == draw; ++i) Run(1);
    EXPECT_EQ(VariblesGlobal::Death, draw + 1);
    EXPECT_LT(Flat(Him(), kPost), 0.05f) << "put back at his post";
    EXPECT_EQ(pa->State, HumanPa::kWalk);
    EXPECT_LT(engine::Distance(player->transform.Position(), w->Find("SpawnPoint")->transform.Position()), 1e-4f);
    SendPlayerAway();
  }
}

// --- The camera zones ----------------------------------------------------------------------

struct ZoneCase {
  const char* what;
  const char* zone;
  bool atPost;
  int camera01;
  bool alarm;
};

void PrintTo(const ZoneCase& c, std::ostream* os) { *os << c.what; }

class CameraZones : public GrandpaTest, public ::testing::WithParamInterface<ZoneCase> {
 protected:
  // Into the zone (off its centre) and one frame, the physics having seen him there.
  void WalkIn(const char* zone) {
    PutPlayer(w->Find(zone)->transform.Position() + Vec3(0.7f, -0.1f, -0.6f));
    Run(2);
  }
};

TEST_P(CameraZones, AnEntryRaisesTheAlarmOnlyWhileGrandpaIsAtHisPostAndTheCameraWorks) {
  const ZoneCase& c = GetParam();
  Unseen();
  RunSeconds(1.0f);
  VariblesGlobal::Camera01 = c.camera01;
  HumanPa::CameraPosition = c.atPost;
  if (!c.atPost) StandStill(Vec3(-6, 0, -6));  // away, searching: his flag stays false
  HumanPa::CameraPosition = c.atPost;
  engine::EventLog::Clear();
  WalkIn(c.zone);
  EXPECT_EQ(Instantiated("UI/IcoCamera"), c.alarm ? 1 : 0);
  if (c.alarm) {
    // He answered it in the frame after the entry: for where the player stands.
    EXPECT_EQ(HumanPa::State2, 0);
    EXPECT_EQ(HumanPa::PositionGo, player->transform.Position());
    EXPECT_EQ(w->Find("IcoCamera")->transform.Parent(), &w->Find("Canvas")->transform);
  } else {
    EXPECT_EQ(HumanPa::State2, 0);
    EXPECT_NE(HumanPa::PositionGo, player->transform.Position());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Zones, CameraZones,
    ::testing::Values(ZoneCase{"zone 1 with grandpa at his post", "CameraZone1", true, 0, true},
                      ZoneCase{"zone 1 once the cable is cut", "CameraZone1", true, 1, false},
                      ZoneCase{"zone 1 with grandpa away", "CameraZone1", false, 0, false},
                      ZoneCase{"zone 2 with grandpa at his post", "CameraZone2", true, 0, true},
                      ZoneCase{"zone 2 has no cable to cut", "CameraZone2", true, 1, true},
                      ZoneCase{"zone 2 with grandpa away", "CameraZone2", false, 0, false}),
    [](const auto& info) { return std::to_string(info.index); });

TEST_F(GrandpaTest, StandingInAZoneRaisesNoFurtherAlarmButEachNewEntryDoes) {
  Unseen();
  RunSeconds(1.0f);
  engine::GameObject* zone = w->Find("CameraZone2");
  EXPECT_FALSE(zone->GetComponent<engine::MeshRenderer>()->Enabled()) << "hidden at start";
  PutPlayer(zone->transform.Position());
  Run(2);
  ASSERT_NE(HumanPa::PositionGo, kPost);
  int alarms = 0;
  for (int i = 0; i < kPerSecond; ++i) {
    HumanPa::CameraPosition = true;  // as if he were still at his post
    Run(1);
    alarms += HumanPa::State2;
  }
  EXPECT_EQ(alarms, 0);
  // Out and in again: a second alarm, and the icon is not made twice.
  SendPlayerAway();
  Run(2);
  HumanPa::CameraPosition = true;
  engine::EventLog::Clear();
  PutPlayer(zone->transform.Position() + Vec3(1, 0, 0));
  Run(2);
  EXPECT_EQ(HumanPa::PositionGo, player->transform.Position());
  EXPECT_EQ(Instantiated("UI/IcoCamera"), 0) << "the icon from the first entry still shows";
}

}  // namespace
}  // namespace game
