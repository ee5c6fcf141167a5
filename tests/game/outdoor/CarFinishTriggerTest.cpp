// The finish of the car escape (tests/fixtures/ending, scene "carending"): the labels and the
// hidden panels at start, the arrival by tag or by name, the engine fading out and the second
// panel five seconds later.
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/core/VariblesGlobalText.h"
#include "game/outdoor/trigger.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

using engine::GameObject;
using engine::Vec3;

class CarFinishTriggerTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 0.02f;

  void SetUp() override {
    VariblesGlobalText::Text29 = "win text";
    VariblesGlobalText::Text30 = "rate text";
    VariblesGlobalText::Text31 = "menu text";
    ASSERT_TRUE(w->LoadSceneNow("carending"));
    w.Run(1, kDt);
    finish = Obj("Finish")->GetComponent<trigger>();
    ASSERT_NE(finish, nullptr);
    car = Obj("BMWX54");
    engine = car->GetComponent<engine::AudioSource>();
  }
  void TearDown() override {
    for (int i = 0; i < VariblesGlobalText::kSlotCount; ++i) VariblesGlobalText::Slot(i).clear();
  }

  GameObject* Obj(const std::string& name) { return w->FindIncludingInactive(name); }
  std::string Label(const std::string& name) { return Obj(name)->GetComponent<engine::Text>()->text; }
  // The car driven into the middle of the volume, one step at a time.
  void DriveIn() {
    for (float x = 40.0f; x <= 50.0f; x += 1.0f) {
      car->transform.SetPosition(Vec3(x, 1, 0));
      w.Run(1, kDt);
    }
  }

  testing_support::TestWorld w{testing_support::FixtureContent("ending")};
  trigger* finish = nullptr;
  GameObject* car = nullptr;
  engine::AudioSource* engine = nullptr;
};

TEST_F(CarFinishTriggerTest, StartsWithItsLabelsFilledBothPanelsHiddenAndItsOwnMeshOff) {
  EXPECT_EQ(Label("FinishText"), "win text");
  EXPECT_EQ(Label("TextRate"), "rate text");
  EXPECT_EQ(Label("TextMain"), "menu text");
  EXPECT_FALSE(Obj("PanelWin")->ActiveSelf());
  EXPECT_FALSE(Obj("PanelChoices")->ActiveSelf());
  EXPECT_EQ(finish->ImageText.Get(), Obj("ImageText"));
  EXPECT_EQ(finish->Engine.Get(), engine);
  EXPECT_FALSE(Obj("Finish")->GetComponent<engine::MeshRenderer>()->Enabled());
  // Nothing happens while the car is away.
  w.RunSeconds(6.0f, kDt);
  EXPECT_EQ(finish->State2, 0);
  EXPECT_FLOAT_EQ(engine->volume, 1.0f);
}

TEST_F(CarFinishTriggerTest, TheCarArrivesTheEngineFadesAndTheChoicesFollowFiveSecondsLater) {
  DriveIn();
  EXPECT_EQ(finish->State2, 1);
  EXPECT_TRUE(Obj("PanelWin")->ActiveSelf());
  EXPECT_FALSE(Obj("PanelChoices")->ActiveSelf());
  // Down by the frame time each frame: silent within a second.
  w.RunSeconds(0.5f, kDt);
  EXPECT_LT(engine->volume, 0.6f);
  EXPECT_GT(engine->volume, 0.3f);
  w.RunSeconds(0.6f, kDt);
  EXPECT_FLOAT_EQ(engine->volume, 0.0f);
  // Five seconds after the arrival the picture goes and the choices show.
  w.RunSeconds(3.7f, kDt);
  EXPECT_FALSE(Obj("PanelChoices")->ActiveSelf());
  EXPECT_NE(Obj("ImageText"), nullptr);
  w.RunSeconds(0.4f, kDt);
  EXPECT_TRUE(Obj("PanelChoices")->ActiveSelf());
  EXPECT_TRUE(Obj("PanelWin")->ActiveSelf());
  EXPECT_EQ(Obj("ImageText"), nullptr);
  EXPECT_EQ(finish->State1, 1);

  // A second arrival shows the win panel again and changes nothing else.
  Obj("PanelWin")->SetActive(false);
  car->transform.SetPosition(Vec3(0, 1, 0));
  w.Run(2, kDt);
  float timer = finish->Timer2;
  DriveIn();
  EXPECT_TRUE(Obj("PanelWin")->ActiveSelf());
  EXPECT_TRUE(Obj("PanelChoices")->ActiveSelf());
  EXPECT_EQ(finish->State1, 1);
  EXPECT_FLOAT_EQ(finish->Timer2, timer);
}

TEST_F(CarFinishTriggerTest, OnlyThePlayerTagOrAnObjectNamedPlayerArrives) {
  // Another tag passes through without effect.
  car->SetTag("Untagged");
  DriveIn();
  EXPECT_EQ(finish->State2, 0);
  EXPECT_FALSE(Obj("PanelWin")->ActiveSelf());
  car->transform.SetPosition(Vec3(0, 1, 0));
  w.Run(2, kDt);

  // Something named "Player" striking a solid finish counts too.
  Obj("Finish")->GetComponent<engine::Collider>()->isTrigger = false;
  GameObject* crate = w->CreateObject("Player");
  crate->SetActive(false);
  crate->transform.SetPosition(Vec3(50, 3, 0));
  crate->AddComponent<engine::BoxCollider>()->size = Vec3(0.5f);
  crate->AddComponent<engine::Rigidbody>();
  crate->SetActive(true);
  w.RunSeconds(1.5f, kDt);
  EXPECT_EQ(finish->State2, 1);
  EXPECT_TRUE(Obj("PanelWin")->ActiveSelf());
}

}  // namespace
}  // namespace game
