// The invisible volumes of chapter 2 (tests/fixtures/chapter2, scene "volumes"): the dog's
// marker that only an adversary sets off, once; the fall into the water, back to the spawn
// point without a penalty, as often as it happens; the far end of the bridge, the escape; and
// grandpa's alarm round his camp.
#include "engine/core/EventLog.h"
#include "engine/platform/SaveStorage.h"
#include "engine/render/MeshRenderer.h"
#include "game/adversaries/HumanPa.h"
#include "game/core/VariblesGlobal.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace game {
namespace {

using engine::GameObject;
using engine::Vec3;

class ChapterTwoVolumesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VariblesGlobal::ResetToProgramStart();
    ASSERT_TRUE(w->LoadSceneNow("volumes"));
    Run(2);
    engine::EventLog::Clear();
  }
  void TearDown() override {
    VariblesGlobal::ResetToProgramStart();
    HumanPa::CameraPosition = true;
    HumanPa::State2 = 0;
  }
  void Run(int frames) { w.Run(frames, 1.0f / 50.0f); }
  GameObject* Obj(const char* name) { return w->FindIncludingInactive(name); }
  // Puts the player (his origin 0.9 m up) on the ground at (x, z), as a walk would bring him.
  void PlayerTo(float x, float z) {
    Obj("FPSController")->transform.SetPosition(Vec3(x, 0.9f, z));
    Run(3);
  }
  nlohmann::json SavedProgress() {
    engine::FileRead read = engine::Saves().Read("save.txt");
    return read.Ok() ? nlohmann::json::parse(read.text, nullptr, false) : nlohmann::json();
  }

  testing_support::TestWorld w{testing_support::FixtureContent("chapter2")};
};

TEST_F(ChapterTwoVolumesTest, EveryVolumeHidesItsMeshWhenTheLevelStarts) {
  for (const char* name : {"DogMarker", "FallVolume", "FarEnd", "CampAlarm"}) {
    EXPECT_FALSE(Obj(name)->GetComponent<engine::MeshRenderer>()->Enabled()) << name;
  }
}

TEST_F(ChapterTwoVolumesTest, OnlyTheFirstAdversaryThroughTheMarkerLetsTheDogOff) {
  // The player and an untagged body pass through without effect.
  PlayerTo(0, 10);
  Obj("Cart")->transform.SetPosition(Vec3(1, 0, 10));
  Run(3);
  EXPECT_EQ(VariblesGlobal::game2_PosGrandPA, 0);
  EXPECT_NE(Obj("DogMarker"), nullptr);
  // An adversary walking in: set, and the marker is gone.
  Obj("Walker")->transform.SetPosition(Vec3(-1, 0, 10));
  Run(3);
  EXPECT_EQ(VariblesGlobal::game2_PosGrandPA, 1);
  EXPECT_EQ(Obj("DogMarker"), nullptr);
}

TEST_F(ChapterTwoVolumesTest, FallingInPutsThePlayerBackAtTheSpawnPointEveryTimeWithoutAPenalty) {
  VariblesGlobal::Death = 2;
  VariblesGlobal::SelectObject = "Wood";
  const Vec3 spawn = Obj("SpawnPoint")->transform.Position();
  for (int fall = 0; fall < 3; ++fall) {
    SCOPED_TRACE(fall);
    PlayerTo(10, 0);
    EXPECT_LT(engine::Distance(Obj("FPSController")->transform.Position(), spawn), 0.05f);
    EXPECT_EQ(VariblesGlobal::Death, 2);
    EXPECT_EQ(VariblesGlobal::SelectObject, "Wood");
  }
  // Adversaries are not sent anywhere.
  Obj("Walker")->transform.SetPosition(Vec3(10, 0, 0));
  Run(3);
  EXPECT_EQ(Obj("Walker")->transform.Position(), Vec3(10, 0, 0));
}

TEST_F(ChapterTwoVolumesTest, TheFarEndOfTheBridgeSavesTheEscapeAndLoadsTheWalkEnding) {
  VariblesGlobal::game2_Final = 0;
  PlayerTo(-10, 0);
  EXPECT_EQ(VariblesGlobal::Achievement2, 1);
  EXPECT_EQ(VariblesGlobal::Level, 2);
  EXPECT_EQ(VariblesGlobal::game2_Final, 1);
  EXPECT_EQ(SavedProgress().value("Achievement2", -1), 1);
  EXPECT_EQ(SavedProgress().value("Level", -1), 2);
  int panels = 0, sounds = 0, loads = 0;
  for (const auto& e : engine::EventLog::Entries()) {
    panels += e.event == "instantiated" && e.fields.value("resource", "") == "UI/PanelLoad";
    sounds += e.event == "instantiated" && e.fields.value("resource", "") == "Sound/SoundComplete";
    loads += e.event == "scene_loaded";
  }
  EXPECT_EQ(panels, 1);
  EXPECT_EQ(sounds, 1);
  EXPECT_EQ(loads, 1);
  // Scene 6, the endings' scene (not 5: that would start the chapter again).
  EXPECT_EQ(w->ActiveScene().name, "chapter2ending");
  EXPECT_EQ(w->ActiveScene().buildIndex, 6);
}

TEST_F(ChapterTwoVolumesTest, AFurtherEndingKeepsTheLevel) {
  VariblesGlobal::Level = 5;
  PlayerTo(-10, 0);
  EXPECT_EQ(VariblesGlobal::Level, 5);
  EXPECT_EQ(SavedProgress().value("Level", -1), 5);
}

TEST_F(ChapterTwoVolumesTest, TheCampAlarmSendsGrandpaOnlyWhileHeStandsAtHisPost) {
  for (bool atPost : {true, false}) {
    SCOPED_TRACE(atPost ? "at his post" : "away from it");
    HumanPa::CameraPosition = atPost;
    HumanPa::State2 = 0;
    PlayerTo(10, -20);
    EXPECT_EQ(HumanPa::State2, atPost ? 1 : 0);
    PlayerTo(0, -10);
  }
}

TEST_F(ChapterTwoVolumesTest, TheCampAlarmStaysAndRingsOnEachNewEntryOfThePlayerOnly) {
  HumanPa::CameraPosition = true;
  // An adversary walking through rings nothing.
  Obj("Walker")->transform.SetPosition(Vec3(10, 0, -20));
  Run(3);
  EXPECT_EQ(HumanPa::State2, 0);
  PlayerTo(10, -20);
  EXPECT_EQ(HumanPa::State2, 1);
  // Grandpa has answered; standing on in the volume does not ring again.
  HumanPa::State2 = 0;
  Run(20);
  EXPECT_EQ(HumanPa::State2, 0);
  // Out and in again: it rings again, and the volume is still there.
  PlayerTo(0, -10);
  PlayerTo(10, -20);
  EXPECT_EQ(HumanPa::State2, 1);
  EXPECT_NE(Obj("CampAlarm"), nullptr);
}

}  // namespace
}  // namespace game
