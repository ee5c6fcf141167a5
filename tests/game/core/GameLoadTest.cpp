/*
 * Runs the level set-up and the bark cycle of GameLoad in small fixture scenes and checks what
 * they leave behind. Loading a scene leaves it untouched until its first frame, so tests prepare
 * globals, tags or the random seed first and then step the world. Results are read from the scene
 * objects, the static fields of VariblesGlobal and the event log. Those statics outlive a scene
 * and a test, which is why the fixture resets them on both sides. A last test outside the fixture
 * loads the badge from the game's real content.
 */
#include "game/core/GameLoad.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/EventLog.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/VariblesGlobal.h"
#include "tests/support/GameState.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <set>

namespace game {
namespace {

using nlohmann::json;
using testing_support::FixtureContent;
using testing_support::TestWorld;

class GameLoadTest : public ::testing::Test {
 protected:
  void SetUp() override { VariblesGlobal::ResetToProgramStart(); }
  void TearDown() override { VariblesGlobal::ResetToProgramStart(); }

  // Loads the scene and runs its first frame (the level set-up and one bark-cycle step).
  void StartLevel(const char* scene) {
    ASSERT_TRUE(w->LoadSceneNow(scene));
    w.Run(1);
  }

  // Looks the component up on each call, so the result belongs to the scene loaded now; don't keep
  // the reference across a scene load.
  GameLoad& Loader() {
    GameLoad* loader = w->Find("GameManager")->GetComponent<GameLoad>();
    EXPECT_NE(loader, nullptr);
    return *loader;
  }

  // Collects every object of that name, so that tests can count duplicates, which a single Find
  // would not reveal.
  std::vector<engine::GameObject*> Named(const std::string& name) {
    std::vector<engine::GameObject*> found;
    for (engine::GameObject* o : w->AllObjects()) {
      if (o->Name() == name) found.push_back(o);
    }
    return found;
  }

  // Counts from the event log, so the number is a running total and does not drop when a bark
  // cycle restarts.
  int Barks() {
    int n = 0;
    for (const auto& e : engine::EventLog::Entries()) {
      // The comparison adds 1 or 0; an event without a resource field reads as an empty string and
      // adds 0.
      n += e.event == "instantiated" && e.fields.value("resource", "") == "sound/soundDogVoice";
    }
    return n;
  }

  TestWorld w{FixtureContent("gamestate")};
};

// Goes through the type registry, which lets the tests loop over table rows by name. The accessor
// names take the JSON side's view: write() produces JSON from the field, read() fills the field
// from JSON.
json ReadClassField(const std::string& name) {
  return engine::Types().Find("VariblesGlobal")->FindClassField(name)->write();
}

void WriteClassField(const std::string& name, const json& value) {
  std::string err;
  ASSERT_TRUE(engine::Types().Find("VariblesGlobal")->FindClassField(name)->read(value, err))
      << name << ": " << err;
}

TEST_F(GameLoadTest, LevelStartClearsTheRunStateAndLeavesEverythingElse) {
  // Every field but the door code, which each level start draws anew, gets another value; a
  // restart puts the fields the table marks LevelStart back and keeps the others.
  auto changed = [](const VariblesGlobal::FieldRow& row) {
    return std::string(row.name) != "CODEnumberGenerate";
  };
  int cleared = 0;
  StartLevel("level1");
  for (const auto& row : VariblesGlobal::Table()) {
    if (changed(row)) WriteClassField(row.name, testing_support::OtherValue(row.start));
  }

  StartLevel("level1");  // a restart in the same process
  for (const auto& row : VariblesGlobal::Table()) {
    if (!changed(row)) continue;
    json expected = row.clearedAtLevelStart ? row.start : testing_support::OtherValue(row.start);
    EXPECT_EQ(ReadClassField(row.name), expected) << row.name;
    cleared += row.clearedAtLevelStart;
  }
  // The fixed total catches a row whose LevelStart mark is added or dropped, which the loop alone
  // would accept because it takes its expectation from the same table.
  EXPECT_EQ(cleared, 17) << "the run state: hiding, deaths, charges, cans, repairs, the car, the hand";
  EXPECT_EQ(VariblesGlobal::CODEnumberGenerate.size(), 4u);
  EXPECT_EQ(Loader().StateSoundDog, 0);
}

TEST_F(GameLoadTest, DoorCodesAreFourDigitsFrom1001To9998) {
  std::set<int> seen;
  for (int i = 0; i < 20000; ++i) {
    // The upper bound is exclusive: passing 9999 gives 9998 at most.
    int n = GameLoad::RandomNumber(1001, 9999);
    ASSERT_GE(n, 1001);
    ASSERT_LE(n, 9998);
    seen.insert(n);
  }
  // Spread over the whole range, not stuck on a few values.
  EXPECT_GT(seen.size(), 7000u);  // about 8000 expected for a uniform draw
  EXPECT_LT(*seen.begin(), 1100);
  EXPECT_GT(*seen.rbegin(), 9900);

  // Each level start writes a fresh code onto the note.
  std::set<std::string> codes;
  for (int run = 0; run < 4; ++run) {
    StartLevel("level1");
    const std::string& code = VariblesGlobal::CODEnumberGenerate;
    ASSERT_EQ(code.size(), 4u) << code;
    EXPECT_NE(code[0], '0');
    // The round trip through an integer fails for signs, spaces or trailing characters, so four
    // digits remain.
    EXPECT_EQ(std::to_string(std::stoi(code)), code);
    EXPECT_EQ(w->Find("textcode")->GetComponent<engine::TextMesh>()->text, code);
    codes.insert(code);
  }
  // Asks for two different codes among four runs, not four, since independent draws may repeat.
  EXPECT_GT(codes.size(), 1u);
}

TEST_F(GameLoadTest, EveryItemMovesToOneOfItsMarkersAndNoMarkerRemains) {
  std::map<std::string, std::set<std::vector<float>>> chosen;  // item -> positions seen
  for (uint64_t seed = 1; seed <= 24; ++seed) {
    // Seeded before the load and the first frame, so each pass has a repeatable choice of markers;
    // odd seeds use level1, even ones level2.
    w->random.Seed(seed);
    ASSERT_TRUE(w->LoadSceneNow(seed % 2 ? "level1" : "level2"));
    // Marker positions must be gathered between the load and the first frame, because that frame
    // removes the markers.
    std::map<std::string, std::vector<engine::Vec3>> markers;
    for (const GameLoad::Placement& p : GameLoad::kPlacements) {
      for (engine::GameObject* m : w->FindGameObjectsWithTag(p.markerTag)) {
        markers[p.item].push_back(m->transform.Position());
      }
    }
    w.Run(1);
    for (const GameLoad::Placement& p : GameLoad::kPlacements) {
      EXPECT_TRUE(w->FindGameObjectsWithTag(p.markerTag).empty()) << p.markerTag;
      engine::Vec3 at = w->Find(p.item)->transform.Position();
      const auto& candidates = markers[p.item];
      EXPECT_NE(std::find(candidates.begin(), candidates.end(), at), candidates.end())
          << p.item << " is not on a marker";
      // Stored as a vector of floats because std::set needs an ordering, which vectors provide.
      chosen[p.item].insert({at.x, at.y, at.z});
    }
  }
  // The one-marker tag always gets its item there; the others use more than one place.
  EXPECT_EQ(chosen["gm_wheel1"], (std::set<std::vector<float>>{{7, 0.5f, 50}}));
  for (const char* item : {"gm_KeyGreen", "gm_KeyRed", "gm_screwdriver", "gm_kusachki"}) {
    EXPECT_GT(chosen[item].size(), 1u) << item;
  }
}

TEST_F(GameLoadTest, ATagWithoutHidingPlacesLeavesItsItemWhereItIs) {
  ASSERT_TRUE(w->LoadSceneNow("level1"));
  // Retagging keeps the marker objects in the scene but makes the tag search come back empty.
  for (engine::GameObject* m : w->FindGameObjectsWithTag("RedKey")) m->SetTag("Untagged");
  engine::Vec3 before = w->Find("gm_KeyRed")->transform.Position();
  w.Run(1);
  EXPECT_EQ(w->Find("gm_KeyRed")->transform.Position(), before);
  // The other placements still happen.
  EXPECT_EQ(w->Find("gm_wheel1")->transform.Position(), engine::Vec3(7, 0.5f, 50));
  EXPECT_TRUE(w->FindGameObjectsWithTag("GreenKey").empty());
}

TEST_F(GameLoadTest, GhostBadgeOnlyInGhostModeUnderTheCanvas) {
  // Set before the level starts, because the badge is decided during the first frame.
  VariblesGlobal::GameMode = 1;
  StartLevel("level1");
  EXPECT_TRUE(Named("icoGhost").empty());

  VariblesGlobal::GameMode = 0;
  StartLevel("level1");
  auto badges = Named("icoGhost");
  ASSERT_EQ(badges.size(), 1u);
  engine::Transform* parent = badges[0]->transform.Parent();
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(parent->GetGameObject().Name(), "Canvas");
  // The prefab's placement is kept relative to the canvas.
  EXPECT_EQ(badges[0]->transform.LocalPosition(), engine::Vec3(-90, -90, 0));
  w.Run(5);
  EXPECT_EQ(Named("icoGhost").size(), 1u) << "the badge is made once per level start";
}

TEST_F(GameLoadTest, Chapter2KeepsTheBlockPanelAndRemembersTheMeat) {
  StartLevel("level2");
  EXPECT_EQ(VariblesGlobal::game2_meatCoor, engine::Vec3(-4, 0.9f, 6.5f));
  EXPECT_NE(w->Find("PanelBlock"), nullptr);
  EXPECT_EQ(Loader().sceneName.name, "level2");

  // A value unlike the one level2 records, so that a write during level1 would show.
  VariblesGlobal::game2_meatCoor = {1, 1, 1};
  StartLevel("level1");
  EXPECT_EQ(w->Find("PanelBlock"), nullptr);
  EXPECT_EQ(VariblesGlobal::game2_meatCoor, engine::Vec3(1, 1, 1)) << "only chapter 2 writes it";
}

TEST_F(GameLoadTest, TheHandCameraIsSwitchedBackOn) {
  StartLevel("level1");
  auto* camera = w->Find("CameraFPS")->GetComponent<engine::Camera>();
  EXPECT_TRUE(camera->Enabled());
  // The enabled flag and the list of enabled cameras are checked separately, as both have to
  // agree.
  const auto& enabled = engine::Camera::AllEnabled();
  EXPECT_NE(std::find(enabled.begin(), enabled.end(), camera), enabled.end());
}

TEST_F(GameLoadTest, TheDogBarksAt15And38SecondsOfEvery50SecondCycle) {
  ASSERT_TRUE(w->LoadSceneNow("level2"));
  // A quarter second is exact in binary, so the sums hit 15, 38 and 50 exactly and the tests can
  // tell "more than" from "at least".
  const float dt = 0.25f;  // frame n ends n / 4 s into the cycle
  // Takes an absolute frame number, not a count of frames to add.
  auto runTo = [&](int frame) {
    while (w->time.frameCount() < frame) w->Step(dt);
  };
  runTo(60);  // 15.0 s: not yet more than 15
  EXPECT_EQ(Barks(), 0);
  runTo(61);
  EXPECT_EQ(Barks(), 1);
  EXPECT_EQ(Loader().StateSoundDog, 1);
  runTo(152);  // 38.0 s
  EXPECT_EQ(Barks(), 1);
  runTo(153);
  EXPECT_EQ(Barks(), 2);
  EXPECT_EQ(Loader().StateSoundDog, 2);
  runTo(200);  // 50.0 s
  EXPECT_EQ(Loader().StateSoundDog, 2);
  runTo(201);  // past 50 s: a new cycle
  EXPECT_EQ(Loader().StateSoundDog, 0);
  EXPECT_EQ(Loader().TimeAll, 0.0f);
  // The restart at frame 201 sets the time to 0 and drops the extra 0.25 s, so 15.0 s falls on
  // frame 261 and the next bark on 262.
  runTo(261);
  EXPECT_EQ(Barks(), 2);
  runTo(262);
  EXPECT_EQ(Barks(), 3);

  // Each bark is made where the dog stands, without rotation.
  auto sounds = Named("soundDogVoice(Clone)");
  ASSERT_EQ(sounds.size(), 3u);
  for (engine::GameObject* s : sounds) {
    EXPECT_EQ(s->transform.Position(), engine::Vec3(12, 0, -3));
    EXPECT_EQ(s->transform.Rotation(), engine::IdentityQuat());
  }
}

TEST_F(GameLoadTest, OneLongFrameGivesBothBarks) {
  // Raises the cap on frame time, which would otherwise shorten the 40 s step.
  w->time.maximumDeltaTime = 100.0f;
  ASSERT_TRUE(w->LoadSceneNow("level2"));
  // 40 s is past both 15 and 38, so a single update has to pass through both bark states.
  w.Run(1, 40.0f);
  EXPECT_EQ(Barks(), 2);
  EXPECT_EQ(Loader().StateSoundDog, 2);
  w.Run(1, 11.0f);  // 51 s: the cycle restarts
  EXPECT_EQ(Loader().StateSoundDog, 0);
  EXPECT_EQ(Loader().TimeAll, 0.0f);
}

TEST_F(GameLoadTest, OutsideChapter2TheCycleOnlyCounts) {
  w->time.maximumDeltaTime = 100.0f;
  ASSERT_TRUE(w->LoadSceneNow("level1"));
  w.Run(1, 40.0f);
  EXPECT_EQ(Loader().StateSoundDog, 0);
  // The time still advances here and wraps after 50 s, while the bark state stays at 0.
  EXPECT_FLOAT_EQ(Loader().TimeAll, 40.0f);
  w.Run(1, 11.0f);
  EXPECT_EQ(Loader().TimeAll, 0.0f);
  EXPECT_EQ(Barks(), 0);
}

// The game's own badge: an icon in the top-right corner that takes no presses.
TEST(GhostBadgeResourceTest, TheGameBadgeIsAGhostIconPinnedTopRight) {
  TestWorld w(testing_support::GameContent());
  engine::ContentErrors problems;
  w.GetContent().SetErrorSink(&problems);
  engine::GameObject* canvas = w->CreateObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  engine::GameObject* badge = w->Instantiate(GameLoad::kGhostBadge, &canvas->transform);
  // Detached before the assertions, since a failing ASSERT returns early and the sink points to a
  // local.
  w.GetContent().SetErrorSink(nullptr);
  ASSERT_NE(badge, nullptr);
  // The streamed message is evaluated on failure alone, so front() is not called on an empty list.
  EXPECT_TRUE(problems.empty()) << problems.front().ToString();
  auto* image = badge->GetComponent<engine::Image>();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->sprite.name, "icon:ghost");
  EXPECT_FALSE(image->raycastTarget);
  auto* rect = badge->GetComponent<engine::RectTransform>();
  ASSERT_NE(rect, nullptr);
  // Equal minimum and maximum anchors pin the badge to one point, the top-right corner, instead of
  // stretching it with its parent.
  EXPECT_EQ(rect->anchorMin, engine::Vec2(1, 1));
  EXPECT_EQ(rect->anchorMax, engine::Vec2(1, 1));
}

}  // namespace
}  // namespace game
