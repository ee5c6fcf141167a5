// Chapter 2 outdoors as a player sees it after the opening flight: the night sky with its stars
// and moon over the woods, the river's water from the jetty, the camp fire, and the bridge.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/render/SceneLighting.h"
#include "tests/engine/render/gpu/GpuTestSupport.h"

using namespace engine;
using gpu_test::GpuTest;
using testing_support::GameContent;
using testing_support::TestWorld;

namespace {

std::string Describe(const uint8_t* p) {
  return "rgb(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) + ")";
}

class Level2Drawing : public GpuTest {
 protected:
  void SetUp() override {
    GpuTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(w->LoadSceneNow("level2"));
    for (int i = 0; i < 900; ++i) w->Step(0.02f);  // the opening flight is over
    player = w->Find("FPSController");
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(w->Find("PromoFlight"), nullptr);
  }
  // The player at `feet` (on the ground), looking towards `target`.
  gl::RgbImage ShootFrom(const Vec3& feet, const Vec3& target) {
    player->transform.SetPosition(feet + Vec3(0, 0.9f, 0));
    Vec3 d = target - feet;
    player->transform.SetEulerAngles(Vec3(0, std::atan2(d.x, d.z) * kRad2Deg, 0));
    // The view looks up or down at it; the player's look takes the placement over.
    player->GetComponentInChildren<Camera>()->GetTransform().LookAt(target);
    ForEachBehaviour(*player, [](Behaviour& b) { b.OnPlacementOverridden(); });
    return Shoot(w);
  }
  TestWorld w{GameContent()};
  GameObject* player = nullptr;
};

TEST_F(Level2Drawing, StarsAndTheMoonOverTheWoods) {
  // The moon stands where the moonlight comes from: north-west, 32° up.
  SceneLighting l;
  std::vector<std::string> problems;
  l = SceneLighting::FromSettings(w->ActiveScene().settings, problems);
  ASSERT_TRUE(l.sky.moon);
  const Vec3 feet(0, 0, 0);
  const Vec3 moon = feet + Vec3(0, 1.7f, 0) + l.sky.moonDirection * 200.0f;
  gl::RgbImage image = ShootFrom(feet, moon);
  const uint8_t* disc = PixelAt(image, w.World(), moon);
  EXPECT_GT(disc[0], 150) << Describe(disc);
  EXPECT_GT(disc[2], 130) << Describe(disc);
  // Stars in the dark above: a few bright specks in the upper part of the picture.
  EXPECT_GT(BrightPixels(image, Vec2(0, image.height * 0.8f), Vec2(image.width, image.height), 110), 8);
}

TEST_F(Level2Drawing, TheRiverFromTheJettyIsWaterAndTheFireGlows) {
  // Over the jetty's open side, past the boat, out on the river.
  gl::RgbImage river = ShootFrom(Vec3(-18.3f, 0.2f, 42), Vec3(-12, -1.2f, 47));
  const uint8_t* water = PixelAt(river, w.World(), Vec3(-12, -1.2f, 47));
  EXPECT_GE(water[2], water[0]) << Describe(water);  // the mirrored night sky, not the grass
  EXPECT_LT(water[1], 90) << Describe(water);
  gl::RgbImage camp = ShootFrom(Vec3(-30, 0, 6), Vec3(-37, 0.4f, 13));
  const uint8_t* flame = PixelAt(camp, w.World(), Vec3(-37, 0.45f, 13));
  EXPECT_GT(flame[0], 200) << Describe(flame);
  EXPECT_GT(flame[0], flame[2] + 80) << Describe(flame);
}

TEST_F(Level2Drawing, TheBridgeDeckCrossesTheRiver) {
  gl::RgbImage image = ShootFrom(Vec3(85, 0, 35), Vec3(85, 1, 51));
  const uint8_t* deck = PixelAt(image, w.World(), Vec3(85, 1.0f, 44));
  EXPECT_GT(deck[0], deck[2]) << Describe(deck);  // planks, brown against the water's blue
  EXPECT_GT(deck[0] + deck[1] + deck[2], 40) << Describe(deck);
}

}  // namespace
