// The chapter-1 house as a player sees it. Objects behind walls are left out of drawing, and
// drivers without base-instance draws take another way; neither may change the picture, seen
// from anywhere in the house or the yard.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "tests/engine/render/gpu/GpuTestSupport.h"

#include <cstdlib>

using namespace engine;
using gpu_test::GpuTest;
using testing_support::GameContent;
using testing_support::TestWorld;

namespace {

// Pixels whose colour differs by more than a rounding step in any channel.
int DifferentPixels(const gl::RgbImage& a, const gl::RgbImage& b) {
  int different = 0;
  for (size_t i = 0; i + 2 < a.rgb.size() && i + 2 < b.rgb.size(); i += 3) {
    for (int c = 0; c < 3; ++c) {
      if (std::abs(int(a.rgb[i + size_t(c)]) - int(b.rgb[i + size_t(c)])) > 2) {
        ++different;
        break;
      }
    }
  }
  return different;
}

TEST_F(GpuTest, Level1LooksTheSameWithAndWithoutWhatTheWallsHide) {
  TestWorld w(GameContent());
  ASSERT_TRUE(w->LoadSceneNow("level1"));
  int width = 0, height = 0;
  gpu_test::SharedDisplay().window->DrawableSize(width, height);
  w->screen = {width, height};
  GameObject* player = w->Find("FPSController");
  ASSERT_NE(player, nullptr);
  const Vec3 spawn = player->transform.Position();
  struct View {
    const char* where;
    Vec3 position;
    float yaw;
  } views[] = {
      {"bedroom", spawn, 0},           {"bedroom", spawn, 90},
      {"bedroom", spawn, 200},         {"living room", Vec3(-96, 0.9f, -83), 60},
      {"living room", Vec3(-96, 0.9f, -83), 250}, {"hall", Vec3(-85, 0.9f, -81), 180},
      {"corridor", Vec3(-84, 0.9f, -91.5f), 90},  {"yard", Vec3(-86, 0.9f, -68), 180},
  };
  auto draw = [&](bool occlusion) {
    Renderer().SetOcclusionCulling(occlusion);
    Renderer().Draw(w.World(), width, height);
    return Renderer().ReadPixels(width, height);
  };
  int occluded = 0;
  for (const View& v : views) {
    player->transform.SetPosition(v.position);
    player->transform.SetEulerAngles(Vec3(0, v.yaw, 0));
    ForEachBehaviour(*player, [](Behaviour& b) { b.OnPlacementOverridden(); });
    w->Step(1.0f / 60.0f);
    gl::RgbImage culled = draw(true);
    occluded += Renderer().Stats().occluded;
    gl::RgbImage everything = draw(false);
    EXPECT_EQ(DifferentPixels(culled, everything), 0) << v.where << ", turned " << v.yaw << "°";
    Renderer().SetBaseInstanceDraws(false);
    gl::RgbImage pointedRuns = draw(true);
    Renderer().SetBaseInstanceDraws(true);
    EXPECT_EQ(DifferentPixels(culled, pointedRuns), 0) << v.where << ", turned " << v.yaw << "°, runs pointed one by one";
  }
  Renderer().SetOcclusionCulling(true);
  // And it does leave things out: most of the house is behind some wall from anywhere.
  EXPECT_GT(occluded, 400);
}

}  // namespace
