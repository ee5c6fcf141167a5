// What a world owns besides its objects (the input, the enabled cameras, the debug lines, the
// audio listeners, the advertising manager) goes with it: a second world starts clean.
#include "engine/audio/AudioListener.h"
#include "engine/core/DebugDraw.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/core/Advertising.h"
#include "tests/support/FakeAdvertising.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace engine;

// A world with one of each: a key held, a camera, a debug line, a listener, a manager.
std::unique_ptr<World> BusyWorld(testing_support::FakeAdvertising& ads) {
  auto world = std::make_unique<World>();
  Input::SetKey(Key::W, true);
  Input::PointerDown(0, Vec2(10, 20));
  Input::BeginFrame();
  world->CreateObject("View")->AddComponent<Camera>();
  world->CreateObject("Ears")->AddComponent<AudioListener>();
  DebugDraw::SetEnabled(true);
  DebugDraw::AddLine(Vec3(0), Vec3(1), Color(1, 0, 0, 1), 5.0f);
  AudioListener::SetVolume(0.25f);
  game::AdvertisingManager::SetCurrent(&ads);
  return world;
}

void ExpectClean(const World& world) {
  EXPECT_FALSE(Input::GetKey(Key::W));
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_TRUE(Camera::AllEnabled().empty());
  EXPECT_EQ(Camera::Drawing(), nullptr);
  EXPECT_FALSE(DebugDraw::Enabled());
  EXPECT_TRUE(DebugDraw::Lines().empty());
  EXPECT_EQ(AudioListener::Active(world), nullptr);
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.0f);
  EXPECT_EQ(game::AdvertisingManager::Current(), nullptr);
}

TEST(WorldServicesTest, ANewWorldStartsWithoutTheStateOfTheOneBefore) {
  testing_support::FakeAdvertising ads;
  auto first = BusyWorld(ads);
  ASSERT_TRUE(Input::GetKey(Key::W));
  ASSERT_EQ(Camera::AllEnabled().size(), 1u);
  ASSERT_EQ(DebugDraw::Lines().size(), 1u);
  ASSERT_NE(AudioListener::Active(*first), nullptr);
  ASSERT_EQ(game::AdvertisingManager::Current(), &ads);
  first.reset();

  World second;
  ExpectClean(second);
}

TEST(WorldServicesTest, EachOfTwoWorldsAliveAtOnceKeepsItsOwn) {
  testing_support::FakeAdvertising ads;
  auto first = BusyWorld(ads);
  GameObject* firstView = first->Find("View");
  {
    World second;  // the current world now
    ExpectClean(second);
    second.CreateObject("Other view")->AddComponent<Camera>();
    EXPECT_EQ(Camera::AllEnabled().size(), 1u);
    EXPECT_NE(&Camera::Drawing()->GetGameObject(), firstView);
    // The first world still hears through its own listener.
    EXPECT_NE(AudioListener::Active(*first), nullptr);
    EXPECT_EQ(AudioListener::Active(second), nullptr);
  }
  // Its camera leaves its own world's list, not the one gone meanwhile.
  firstView->SetActive(false);
  EXPECT_NE(AudioListener::Active(*first), nullptr);
  first.reset();
}

}  // namespace
