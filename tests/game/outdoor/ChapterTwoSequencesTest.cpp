// The camera sequences of chapter 2 (tests/fixtures/chapter2): the opening flight over the
// grounds, and the two endings in one scene, each removing itself when it is not the one.
#include "engine/audio/AudioSource.h"
#include "engine/core/EventLog.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/ui/Text.h"
#include "game/core/VariblesGlobal.h"
#include "game/core/VariblesGlobalText.h"
#include "game/outdoor/Game2Canoe.h"
#include "game/outdoor/Game2FinishPromo.h"
#include "game/outdoor/PromoGame2.h"
#include "game/outdoor/game2FinishTaxi.h"
#include "game/outdoor/game2WalkFinish.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using engine::GameObject;
using engine::Vec3;

// 1/64 s frames: the timers count down in exact binary steps.
constexpr float kDt = 1.0f / 64.0f;
constexpr int kPerSecond = 64;

class ChapterTwoTest : public ::testing::Test {
 protected:
  void SetUp() override { VariblesGlobal::ResetToProgramStart(); }
  void TearDown() override { VariblesGlobal::ResetToProgramStart(); }
  void Run(int frames) { w.Run(frames, kDt); }
  GameObject* Obj(const char* name) { return w->FindIncludingInactive(name); }

  testing_support::TestWorld w{testing_support::FixtureContent("chapter2")};
};

// --- The opening flight -------------------------------------------------------------------------

TEST_F(ChapterTwoTest, TheFlightHoldsTheAdversariesAndEndsWithTheTitle) {
  ASSERT_TRUE(w->LoadSceneNow("level2"));
  Run(1);
  GameObject* flight = Obj("Flight");
  auto* promo = flight->GetComponent<PromoGame2>();
  EXPECT_TRUE(VariblesGlobal::PauseGame);
  EXPECT_NEAR(promo->Ypos, 7.0f - PromoGame2::kDescentSpeed * kDt, 1e-5f);  // raised 3 m, then one frame down
  // It looks at the point from where it was before this frame's move.
  Vec3 toPoint = engine::Normalized(Obj("PromoSphere")->transform.Position() - Vec3(0, 7, 0));
  EXPECT_GT(glm::dot(flight->transform.Forward(), toPoint), 0.999f);
  auto* music = flight->GetComponent<engine::AudioSource>();
  // Held, with the music at full, until the last second of the 17.
  float t = kDt;
  while (VariblesGlobal::PauseGame && t < 20) {
    EXPECT_EQ(music->volume, 1.0f);
    Run(1);
    t += kDt;
  }
  EXPECT_NEAR(t, 16.0f, 2 * kDt);
  EXPECT_EQ(promo->State3, 1);
  EXPECT_GT(Obj("PromoSphere")->transform.Position().y, 1.0f + PromoGame2::kSphereClimb * 5.9f);
  EXPECT_NE(Obj("PanelBlock"), nullptr);
  // The last second: released, and the music fading to nothing.
  float volume = music->volume;
  while (Obj("Flight") && t < 20) {
    EXPECT_FALSE(VariblesGlobal::PauseGame);
    EXPECT_LE(music->volume, volume);
    volume = music->volume;
    Run(1);
    t += kDt;
  }
  EXPECT_NEAR(t, 17.0f, 2 * kDt);
  EXPECT_LT(volume, 0.05f);
  // At 17 s: the title under the canvas, the blocker and the flight gone.
  EXPECT_EQ(Obj("PanelBlock"), nullptr);
  GameObject* title = w->Find("Chapter2");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->transform.Parent(), &Obj("Canvas")->transform);
  EXPECT_FALSE(VariblesGlobal::PauseGame);
}

TEST_F(ChapterTwoTest, TheDescentStopsAtOnePointEightEvenWithTimeLeft) {
  ASSERT_TRUE(w->LoadSceneNow("level2"));
  GameObject* flight = Obj("Flight");
  flight->transform.SetPosition(Vec3(0, -0.5f, 0));  // raised to 2.5 m at start
  Run(1);
  auto* promo = flight->GetComponent<PromoGame2>();
  float lowest = 100;
  while (promo->State1 == 0) {
    Run(1);
    lowest = std::min(lowest, flight->transform.Position().y);
  }
  EXPECT_LE(lowest, PromoGame2::kLowest);
  EXPECT_GT(lowest, PromoGame2::kLowest - PromoGame2::kDescentSpeed * kDt * 1.01f);
  // From the glide on it climbs a little and drifts along z while it slows.
  float z = flight->transform.Position().z;
  Run(2 * kPerSecond);
  EXPECT_GT(flight->transform.Position().y, lowest);
  EXPECT_GT(flight->transform.Position().z, z + 1.5f);
  EXPECT_LT(promo->SpeedX, 5.0f - 1.5f);
}

// --- The endings ---------------------------------------------------------------------------------

TEST_F(ChapterTwoTest, AfterTheBoatEscapeTheBoatSailsAndTheWalkerGoes) {
  VariblesGlobal::game2_Final = 0;
  ASSERT_TRUE(w->LoadSceneNow("chapter2ending"));
  GameObject* look = Obj("CameraLookCanoe");
  const Vec3 start = look->transform.Position();
  Run(1);
  EXPECT_EQ(Obj("Walker"), nullptr);
  GameObject* boat = Obj("CanoeBoat");
  ASSERT_NE(boat, nullptr);
  auto* sequence = boat->GetComponent<Game2Canoe>();
  auto runWhile = [&](auto still) {
    for (int frame = 0; still() && frame < 20 * kPerSecond; ++frame) Run(1);
  };
  // Phase 1, 4 s: 160 m towards -x and 4 m up (less the frame the phase ends in).
  runWhile([&] { return sequence->State1 == 0; });
  EXPECT_NEAR(look->transform.Position().x, start.x - 160.0f, 1.0f);
  EXPECT_NEAR(look->transform.Position().y, start.y + 4.0f, 0.05f);
  EXPECT_EQ(look->transform.Position().z, start.z);
  // Phase 2, 3 s: it rests.
  Vec3 rest = look->transform.Position();
  Run(3 * kPerSecond - 1);
  EXPECT_EQ(sequence->State3, 1);
  EXPECT_EQ(look->transform.Position(), rest);
  // Phase 3, 3 s: 144 m back towards +x and 6 m down; then it stays.
  runWhile([&] { return sequence->Timer3 > 0.0f; });
  EXPECT_NEAR(look->transform.Position().x, rest.x + 144.0f, 1.5f);
  EXPECT_NEAR(look->transform.Position().y, rest.y - 6.0f, 0.1f);
  Vec3 end = look->transform.Position();
  Run(kPerSecond);
  EXPECT_EQ(look->transform.Position(), end);
  // The camera keeps looking at it; the boat has sailed towards its goal.
  Vec3 toLook = engine::Normalized(end - Obj("CameraCanoe")->transform.Position());
  EXPECT_GT(glm::dot(Obj("CameraCanoe")->transform.Forward(), toLook), 0.999f);
  EXPECT_LT(boat->transform.Position().x, -10.0f);
}

TEST_F(ChapterTwoTest, AfterTheBridgeEscapeTheWalkerGoesAndTheCameraFollowsThePoliceCar) {
  VariblesGlobal::game2_Final = 1;
  ASSERT_TRUE(w->LoadSceneNow("chapter2ending"));
  GameObject* look = Obj("CameraLookWalk");
  const Vec3 start = look->transform.Position();
  Run(1);
  EXPECT_EQ(Obj("CanoeBoat"), nullptr);
  GameObject* walker = Obj("Walker");
  ASSERT_NE(walker, nullptr);
  auto* sequence = walker->GetComponent<game2WalkFinish>();
  // The pan, 2 s: 60 m towards -x and 2 m up.
  for (int frame = 0; sequence->State1 == 0 && frame < 5 * kPerSecond; ++frame) {
    EXPECT_NE(look->transform.Position(), Obj("CopCar")->transform.Position());
    Run(1);
  }
  EXPECT_NEAR(w->time.time(), 2.0f, 2 * kDt);
  // Then on the police car, wherever it goes.
  EXPECT_EQ(look->transform.Position(), Obj("CopCar")->transform.Position());
  EXPECT_LT(start.x - 60.0f, Obj("CopCar")->transform.Position().x);
  Obj("CopCar")->transform.SetPosition(Vec3(50, 0.8f, 5));
  Run(1);
  EXPECT_EQ(look->transform.Position(), Vec3(50, 0.8f, 5));
  Vec3 toLook = engine::Normalized(look->transform.Position() - Obj("CameraWalk")->transform.Position());
  EXPECT_GT(glm::dot(Obj("CameraWalk")->transform.Forward(), toLook), 0.999f);
  Run(3 * kPerSecond);
  EXPECT_GT(walker->transform.Position().x, 3.0f);  // walking off to his goal
}

TEST_F(ChapterTwoTest, TheWalkersPanGoesSixtyMetresAndTwoUp) {
  VariblesGlobal::game2_Final = 1;
  ASSERT_TRUE(w->LoadSceneNow("chapter2ending"));
  GameObject* look = Obj("CameraLookWalk");
  const Vec3 start = look->transform.Position();
  Run(2 * kPerSecond - 1);  // the last frame before the pan ends
  EXPECT_NEAR(look->transform.Position().x, start.x - 60.0f, 1.0f);
  EXPECT_NEAR(look->transform.Position().y, start.y + 2.0f, 0.05f);
  EXPECT_EQ(look->transform.Position().z, start.z);
}

TEST_F(ChapterTwoTest, TheVehicleDrivesAlongXKeepingItsHeightAndLane) {
  ASSERT_TRUE(w->LoadSceneNow("chapter2ending"));
  Run(1);
  GameObject* taxi = Obj("Taxi");
  Vec3 before = taxi->transform.Position();
  Run(2 * kPerSecond);
  Vec3 after = taxi->transform.Position();
  EXPECT_NEAR(after.x, before.x - 24.0f, 1e-3f);
  EXPECT_EQ(after.y, before.y);
  EXPECT_EQ(after.z, before.z);
}

// --- The final panels --------------------------------------------------------------------------

class FinalPanelsTest : public ChapterTwoTest {
 protected:
  void SetUp() override {
    ChapterTwoTest::SetUp();
    for (int i = 0; i < VariblesGlobalText::kSlotCount; ++i) VariblesGlobalText::Slot(i) = VariblesGlobalText::SlotName(i);
  }
  void TearDown() override {
    for (int i = 0; i < VariblesGlobalText::kSlotCount; ++i) VariblesGlobalText::Slot(i).clear();
    ChapterTwoTest::TearDown();
  }
  std::string Label(const char* name) { return Obj(name)->GetComponent<engine::Text>()->text; }
};

TEST_F(FinalPanelsTest, TheWinPanelAtEighteenSecondsTheChoicesAtTwentyFiveAndTheMusicFadesBetween) {
  VariblesGlobal::game2_Final = 1;  // the walk: the boat and its music go
  ASSERT_TRUE(w->LoadSceneNow("chapter2ending"));
  Run(1);
  EXPECT_EQ(Label("FinishText"), "Text29");
  EXPECT_EQ(Label("TextRate"), "Text30");
  EXPECT_EQ(Label("TextMain"), "Text31");
  EXPECT_FALSE(Obj("PanelWin")->ActiveSelf());
  EXPECT_FALSE(Obj("PanelChoices")->ActiveSelf());
  EXPECT_EQ(Obj("Finish1"), nullptr);
  auto* music = Obj("Finish2")->GetComponent<engine::AudioSource>();
  Run(18 * kPerSecond - 2);
  EXPECT_FALSE(Obj("PanelWin")->ActiveSelf());
  EXPECT_EQ(music->volume, 1.0f);
  Run(2);
  EXPECT_TRUE(Obj("PanelWin")->ActiveSelf());
  EXPECT_FALSE(Obj("PanelChoices")->ActiveSelf());
  Run(kPerSecond / 2);
  EXPECT_NEAR(music->volume, 0.5f, 2 * kDt);
  Run(kPerSecond);
  EXPECT_EQ(music->volume, 0.0f);
  Run(5 * kPerSecond + kPerSecond / 2 - 2);
  EXPECT_FALSE(Obj("PanelChoices")->ActiveSelf());
  Run(2);
  EXPECT_TRUE(Obj("PanelChoices")->ActiveSelf());
  EXPECT_TRUE(Obj("PanelWin")->ActiveSelf());
  EXPECT_EQ(Obj("EndingPanels")->GetComponent<Game2FinishPromo>()->State, 2);
}

TEST_F(FinalPanelsTest, TheChoicesNeverComeBeforeTheWinPanel) {
  ASSERT_TRUE(w->LoadSceneNow("chapter2ending"));
  auto* panels = Obj("EndingPanels")->GetComponent<Game2FinishPromo>();
  panels->Timer1 = 10.0f;
  panels->Timer2 = 4.0f;  // set shorter than the win panel's
  Run(1);
  for (int frame = 0; frame < 12 * kPerSecond; ++frame) {
    Run(1);
    ASSERT_FALSE(Obj("PanelChoices")->ActiveSelf() && !Obj("PanelWin")->ActiveSelf()) << "at frame " << frame;
  }
  EXPECT_TRUE(Obj("PanelWin")->ActiveSelf());
  EXPECT_TRUE(Obj("PanelChoices")->ActiveSelf());
}

TEST_F(FinalPanelsTest, TheButtonsGoToTheMainMenuOrTheStorePage) {
  ASSERT_TRUE(w->LoadSceneNow("chapter2ending"));
  Run(1);
  engine::EventLog::Clear();
  auto* panels = Obj("EndingPanels")->GetComponent<Game2FinishPromo>();
  panels->RateGame();
  std::string url;
  for (const auto& e : engine::EventLog::Entries()) {
    if (e.event == "url_opened") url = e.fields.value("url", "");
  }
  EXPECT_NE(url.find("/store/apps/details?id="), std::string::npos) << url;
  EXPECT_EQ(w->ActiveScene().name, "chapter2ending");
  panels->ButtonMainMenu();
  ASSERT_NE(w->Find("PanelLoad"), nullptr);
  EXPECT_EQ(w->Find("PanelLoad")->transform.Parent(), &Obj("Canvas")->transform);
  Run(1);
  EXPECT_EQ(w->ActiveScene().name, "MainMenu");
}

}  // namespace
}  // namespace game
