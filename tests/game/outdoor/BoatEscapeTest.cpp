// The boat (tests/fixtures/chapter2, scene "level2"): the paddle-only press, the reach and the
// tap window, the escape with its save and ending, and the advertisement of every third
// escape, counted across restarts of the program.
#include "game/outdoor/canoe.h"

#include "engine/core/EventLog.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/SaveStorage.h"
#include "game/core/Advertising.h"
#include "game/core/VariblesGlobal.h"
#include "game/core/VariblesGlobalText.h"
#include "tests/support/FakeAdvertising.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace game {
namespace {

using engine::GameObject;
using engine::Vec3;

class BoatEscapeTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 0.01f;

  void SetUp() override {
    VariblesGlobal::ResetToProgramStart();
    for (int i = 0; i < VariblesGlobalText::kSlotCount; ++i) {
      VariblesGlobalText::Slot(i) = VariblesGlobalText::SlotName(i);
    }
    AdvertisingManager::SetCurrent(&ads);
    ASSERT_TRUE(w->LoadSceneNow("level2"));
    w.Run(40, kDt);  // started, and past the first 0.3 s of the clock
    boat = w->Find("Boat")->GetComponent<canoe>();
    ASSERT_NE(boat, nullptr);
    engine::EventLog::Clear();
  }
  void TearDown() override {
    AdvertisingManager::SetCurrent(nullptr);
    VariblesGlobal::ResetToProgramStart();
    for (int i = 0; i < VariblesGlobalText::kSlotCount; ++i) VariblesGlobalText::Slot(i).clear();
  }

  static int Count(const std::string& event, const std::string& field, const std::string& value) {
    int n = 0;
    for (const auto& e : engine::EventLog::Entries()) n += e.event == event && e.fields.value(field, "") == value;
    return n;
  }
  // The player south of the boat, `metres` from its middle (his origin is 0.9 m up).
  void StandAt(float metres) {
    w->Find("FPSController")->transform.SetPosition(Vec3(0, 0.9f, -std::sqrt(metres * metres - 0.81f)));
  }
  // A press, `held` frames of 10 ms, the release, and one more frame.
  void Press(int held) {
    if (GameObject* box = w->Find("infobox")) {
      w->Destroy(box);
      w.Run(1, kDt);
    }
    boat->OnMouseDown();
    w.Run(held, kDt);
    boat->OnMouseUp();
    w.Run(1, kDt);
  }
  nlohmann::json SavedProgress() {
    engine::FileRead read = engine::Saves().Read("save.txt");
    return read.Ok() ? nlohmann::json::parse(read.text, nullptr, false) : nlohmann::json();
  }

  testing_support::TestWorld w{testing_support::FixtureContent("chapter2")};
  testing_support::FakeAdvertising ads;
  canoe* boat = nullptr;
};

TEST_F(BoatEscapeTest, WithoutThePaddleATapOnlyAsksForIt) {
  struct Case {
    const char* what;
    float distance;
    const char* held;
    int hints;
  } cases[] = {
      {"an empty hand within reach", 3.9f, "", 1},
      {"the wrong tool within reach", 2.0f, "Knife", 1},
      {"out of reach", 4.2f, "", 0},
      {"the paddle out of reach", 4.2f, "canoePaddle", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::EventLog::Clear();
    VariblesGlobal::SelectObject = c.held;
    StandAt(c.distance);
    Press(3);
    EXPECT_EQ(Count("message", "text", "Text46"), c.hints);
    EXPECT_FALSE(w->SceneLoadPending());
    EXPECT_EQ(VariblesGlobal::Achievement3, 0);
  }
  // Each tap asks again (once its box has gone).
  VariblesGlobal::SelectObject = "";
  StandAt(2.0f);
  engine::EventLog::Clear();
  Press(3);
  Press(3);
  EXPECT_EQ(Count("message", "text", "Text46"), 2);
}

TEST_F(BoatEscapeTest, APressHeldLongerThanATapDoesNothing) {
  VariblesGlobal::SelectObject = "canoePaddle";
  StandAt(2.0f);
  Press(31);  // 0.31 s
  EXPECT_FALSE(w->SceneLoadPending());
  EXPECT_EQ(VariblesGlobal::Achievement3, 0);
  EXPECT_EQ(Count("message", "text", "Text46"), 0);
}

TEST_F(BoatEscapeTest, ATapWithThePaddleEscapesByBoat) {
  VariblesGlobal::SelectObject = "canoePaddle";
  VariblesGlobal::game2_Final = 1;  // an earlier bridge escape
  StandAt(3.9f);
  boat->OnMouseDown();
  w.Run(30, kDt);  // 0.30 s: still a tap
  boat->OnMouseUp();
  EXPECT_EQ(VariblesGlobal::Achievement3, 1);
  EXPECT_EQ(VariblesGlobal::Level, 2);
  EXPECT_EQ(VariblesGlobal::game2_Final, 0);
  EXPECT_EQ(SavedProgress().value("Achievement3", -1), 1);
  EXPECT_EQ(SavedProgress().value("Level", -1), 2);
  GameObject* overlay = w->Find("PanelLoad");
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->transform.Parent(), &w->Find("Canvas")->transform);
  EXPECT_EQ(Count("instantiated", "resource", "Sound/SoundComplete"), 1);
  EXPECT_EQ(engine::Prefs().GetInt("canoe", -1), 1);
  EXPECT_EQ(ads.interstitials, 0);
  w.Run(1, kDt);
  EXPECT_EQ(w->ActiveScene().name, "chapter2ending");
  EXPECT_EQ(w->ActiveScene().buildIndex, canoe::kEndingScene);
}

TEST_F(BoatEscapeTest, AFurtherEndingKeepsTheLevel) {
  VariblesGlobal::Level = 3;
  boat->TakeObject();
  EXPECT_EQ(VariblesGlobal::Level, 3);
  EXPECT_EQ(SavedProgress().value("Level", -1), 3);
  EXPECT_EQ(SavedProgress().value("Achievement3", -1), 1);
}

TEST_F(BoatEscapeTest, EveryThirdEscapeShowsAnAdvertisementEvenAcrossRestarts) {
  for (int escape = 1; escape <= 6; ++escape) {
    SCOPED_TRACE(escape);
    if (escape == 3) {
      // The program starts again between the second and the third: the count is in the file.
      engine::OpenDataFolder(w.DataDir());
      ASSERT_EQ(engine::Prefs().GetInt("canoe", -1), 2);
    }
    ASSERT_TRUE(w->LoadSceneNow("level2"));
    w.Run(1, kDt);
    w->Find("Boat")->GetComponent<canoe>()->TakeObject();
    EXPECT_EQ(ads.interstitials, escape / 3);
    EXPECT_EQ(engine::Prefs().GetInt("canoe", -1), escape % 3);
  }
}

}  // namespace
}  // namespace game
