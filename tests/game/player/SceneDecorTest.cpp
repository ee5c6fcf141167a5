// The small scene behaviours: world labels, the fading lamp, the turning holder, invisible
// objects, self-removal and the filming camera.
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/VariblesGlobalText.h"
#include "game/player/CameraFilm.h"
#include "game/player/Destroy.h"
#include "game/player/LightChange.h"
#include "game/player/NoRender.h"
#include "game/player/Pictures.h"
#include "game/player/RotateFlareHolder.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace game {
namespace {

using engine::Vec3;

// Attaches each small behaviour to objects built in code inside a loaded "room" scene, steps
// frames by hand and compares the outcome with worked figures. Every test gets its own fixture, so
// its world starts afresh, while the text table is static and outlives that world; tests that
// write to it put the old text back. Behaviours are added and configured first, then frames run,
// then results are read. The lamp's colour function is also called directly, without a frame.
class SceneDecorTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(w->LoadSceneNow("room")); }

  engine::GameObject* Make(const std::string& name, const Vec3& at = Vec3(0)) {
    engine::GameObject* go = w->CreateObject(name);
    go->transform.SetPosition(at);
    return go;
  }

  testing_support::TestWorld w{testing_support::FixtureContent("hiding")};
};

// One case of the label test. The rows are built before SetUp rewrites the table, so `slot` is a
// pointer: reading it in the test body gives the replaced text, where a copy would hold the old
// one.
struct LabelRow {
  int number;
  std::string* slot;  // the text shown; null: the label keeps its own
};

class PicturesLabel : public SceneDecorTest, public ::testing::WithParamInterface<LabelRow> {
 protected:
  // Every slot distinct, so the test tells which one a label shows; the table comes back after.
  void SetUp() override {
    SceneDecorTest::SetUp();
    for (int i = 0; i < VariblesGlobalText::kSlotCount; ++i) {
      // Saved before being overwritten, and in index order, because TearDown puts the texts back
      // by position.
      saved.push_back(VariblesGlobalText::Slot(i));
      VariblesGlobalText::Slot(i) = "slot " + std::to_string(i);
    }
  }
  void TearDown() override {
    // Counts by what was saved, not by kSlotCount. GoogleTest calls TearDown even when SetUp
    // failed, and only saved slots can be put back.
    for (int i = 0; i < int(saved.size()); ++i) VariblesGlobalText::Slot(i) = saved[size_t(i)];
  }
  std::vector<std::string> saved;
};

TEST_P(PicturesLabel, ShowsItsNumbersTextOrKeepsItsOwn) {
  engine::GameObject* sign = Make("Sign");
  auto* label = sign->AddComponent<engine::TextMesh>();
  label->text = "as painted";
  sign->AddComponent<Pictures>()->Number = GetParam().number;
  w.Run(1);
  EXPECT_EQ(label->text, GetParam().slot ? *GetParam().slot : std::string("as painted"));
}

// Numbers 1 to 7 each have a slot; 0, 8 and -1 lie just outside that range and must leave the
// label alone.
INSTANTIATE_TEST_SUITE_P(
    Numbers, PicturesLabel,
    ::testing::Values(LabelRow{1, &VariblesGlobalText::NO_translate1}, LabelRow{2, &VariblesGlobalText::NO_translate2},
                      LabelRow{3, &VariblesGlobalText::Text19}, LabelRow{4, &VariblesGlobalText::Text36},
                      LabelRow{5, &VariblesGlobalText::Text47}, LabelRow{6, &VariblesGlobalText::Text48},
                      LabelRow{7, &VariblesGlobalText::Text52}, LabelRow{0, nullptr}, LabelRow{8, nullptr},
                      LabelRow{-1, nullptr}));

TEST_F(SceneDecorTest, ALabelKeepsItsOwnWordsWhenTheTextTableWasNeverFilled) {
  std::string saved = VariblesGlobalText::Text19;
  VariblesGlobalText::Text19 = "";
  engine::GameObject* sign = Make("Sign");
  auto* label = sign->AddComponent<engine::TextMesh>();
  label->text = "Workbench";
  sign->AddComponent<Pictures>()->Number = 3;
  w.Run(1);
  // A non-fatal check, so that a failure still reaches the line below, which restores the shared
  // slot.
  EXPECT_EQ(label->text, "Workbench");
  VariblesGlobalText::Text19 = saved;
}

TEST_F(SceneDecorTest, TheLampIsGreyOnEveryEighthSecondAndBlackBetween) {
  struct Row {
    float t;
    float grey;
  };
  // The rows fit 0.5 * (1 - d), never below 0, with d the seconds to the nearest multiple of 8. At
  // 8.25 d is 0.25, giving 0.375; at 7.5 it is 0.5, giving 0.25; at 4 the lamp is black.
  for (Row r : {Row{0, 0.5f}, Row{8, 0.5f}, Row{64, 0.5f}, Row{1, 0}, Row{4, 0}, Row{7, 0}, Row{9, 0}, Row{15, 0},
                Row{0.5f, 0.25f}, Row{7.5f, 0.25f}, Row{8.25f, 0.375f}, Row{0.9f, 0.05f}}) {
    engine::Color c = LightChange::ColorAt(r.t);
    EXPECT_NEAR(c.r, r.grey, 1e-4f) << "t " << r.t;
    EXPECT_EQ(c.r, c.g);
    EXPECT_EQ(c.g, c.b);
    EXPECT_EQ(c.a, 1.0f);
  }

  // On a lamp: the light takes the colour of the game clock every frame.
  engine::GameObject* lamp = Make("Lamp");
  auto* light = lamp->AddComponent<engine::Light>();
  auto* change = lamp->AddComponent<LightChange>();
  // 1000 frames of 0.02 s make about 20 s, enough to pass the peaks at 8 and 16.
  for (int frame = 0; frame < 1000; ++frame) {
    w.Run(1, 0.02f);
    float t = w->time.time();
    ASSERT_EQ(light->color, LightChange::ColorAt(t)) << "t " << t;
    ASSERT_EQ(change->lerpedColor, light->color);
  }
  EXPECT_GT(w->time.time(), 16.0f);
}

TEST_F(SceneDecorTest, TheHolderTurnsAboutItsOwnYThenXThenZ) {
  engine::GameObject* holder = Make("FlareHolder");
  const engine::Quat start = engine::Euler(10, 20, 30);
  holder->transform.SetRotation(start);
  holder->AddComponent<RotateFlareHolder>();
  const float dt = 0.25f;  // one long frame, so the three turns are far from commuting
  w.Run(1, dt);
  // At 0.25 s the turns are -15, -7.5 and -3 degrees. Multiplying on the right turns about the
  // holder's own axes.
  engine::Quat yaw = engine::Euler(0, -60 * dt, 0), pitch = engine::Euler(-30 * dt, 0, 0),
               roll = engine::Euler(0, 0, -12 * dt);
  // A quaternion and its negative are the same rotation, hence the absolute value. The limit
  // allows about half a degree.
  auto near = [](const engine::Quat& a, const engine::Quat& b) { return std::fabs(glm::dot(a, b)) > 1 - 1e-5f; };
  engine::Quat now = holder->transform.Rotation();
  EXPECT_TRUE(near(now, start * yaw * pitch * roll));
  // Another order ends elsewhere: the order is what the test holds.
  EXPECT_FALSE(near(now, start * roll * pitch * yaw));
  EXPECT_FALSE(near(now, start * pitch * yaw * roll));
}

TEST_F(SceneDecorTest, AnInvisibleObjectKeepsItsColliderAndBehaviours) {
  engine::GameObject* blocker = Make("Blocker", Vec3(0, 1, 10));
  auto* renderer = blocker->AddComponent<engine::MeshRenderer>();
  auto* box = blocker->AddComponent<engine::BoxCollider>();
  blocker->AddComponent<NoRender>();
  auto* timer = blocker->AddComponent<Destroy>();
  // Long enough that the blocker outlasts the two frames below.
  timer->DestroyTimer = 100.0f;
  w.Run(2);
  EXPECT_FALSE(renderer->Enabled());
  EXPECT_TRUE(box->Enabled());
  engine::RaycastHit hit;
  ASSERT_TRUE(engine::Physics::Raycast(Vec3(0, 1, 5), Vec3(0, 0, 1), hit, 20.0f));
  EXPECT_EQ(hit.gameObject, blocker);
  EXPECT_LT(timer->DestroyTimer, 100.0f) << "its behaviours still run";
}

TEST_F(SceneDecorTest, AnObjectGoesOnceItsTimerReachesZero) {
  struct Row {
    float timer;
    int framesAlive;  // full frames of 0.25 s it survives
  };
  // The timer loses 0.25 a frame: 0.5 goes to 0.25, then 0, so it survives one frame; 0.6 goes to
  // 0.35, 0.1, then below zero, so it survives two.
  for (Row r : {Row{0.0f, 0}, Row{-1.0f, 0}, Row{0.25f, 0}, Row{0.5f, 1}, Row{0.6f, 2}}) {
    engine::GameObject* debris = Make("Debris");
    debris->AddComponent<Destroy>()->DestroyTimer = r.timer;
    // The reference can still be tested after the object is gone, when the raw pointer must not be
    // used.
    engine::Ref<engine::GameObject> ref(debris);
    for (int frame = 0; frame < r.framesAlive; ++frame) {
      w.Run(1, 0.25f);
      ASSERT_TRUE(ref) << "timer " << r.timer << ", gone after " << frame + 1 << " frames";
    }
    w.Run(1, 0.25f);
    EXPECT_FALSE(ref) << "timer " << r.timer;
  }
}

TEST_F(SceneDecorTest, TheFilmingCameraRisesAndWatchesTheMarkerThatDriftsAfterTheDelay) {
  engine::GameObject* marker = Make("PromoSphere", Vec3(5, 2, 10));
  engine::GameObject* camera = Make("FilmCamera", Vec3(0, 1, 0));
  camera->AddComponent<CameraFilm>()->Timer1 = 1.0f;
  w.RunSeconds(0.9f, 0.01f);
  // A rise of 0.1 m per second: 1.09 m after 0.9 s.
  EXPECT_NEAR(camera->transform.Position().y, 1.0f + 0.1f * 0.9f, 1e-3f);
  EXPECT_LT(engine::Distance(marker->transform.Position(), Vec3(5, 2, 10)), 1e-5f) << "still waiting";
  w.RunSeconds(2.0f, 0.01f);
  Vec3 drifted = marker->transform.Position() - Vec3(5, 2, 10);
  // 2.9 s have run and the first 1.0 s was the delay, which leaves 1.9 s of drift, 0.19 m on x and
  // on y.
  EXPECT_NEAR(drifted.x, 0.1f * 1.9f, 0.01f);
  EXPECT_NEAR(drifted.y, 0.1f * 1.9f, 0.01f);
  EXPECT_NEAR(drifted.z, 0.0f, 1e-5f);
  Vec3 toMarker = glm::normalize(marker->transform.Position() - camera->transform.Position());
  EXPECT_GT(glm::dot(camera->transform.Forward(), toMarker), 0.9999f);
}

}  // namespace
}  // namespace game
