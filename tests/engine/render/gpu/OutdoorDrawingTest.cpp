// The outdoor pieces on screen: the terrain's ground and paint, the night sky with its moon
// behind everything, and the GPU copies of the terrain freed when its scene goes.
#include "engine/render/MeshRenderer.h"
#include "engine/terrain/Terrain.h"
#include "tests/engine/render/gpu/GpuTestSupport.h"

using namespace engine;
using gpu_test::GpuTest;
using testing_support::FixtureContent;
using testing_support::TestWorld;

namespace {

std::string Describe(const uint8_t* p) {
  return "rgb(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) + ")";
}

Vec3 OnGround(World& w, float x, float z) {
  float y = 0;
  EXPECT_TRUE(w.Find("Ground")->GetComponent<Terrain>()->HeightAt(x, z, y));
  return Vec3(x, y, z);
}

int PieceCount(World& w, const char* terrain) {
  return int(w.Find(terrain)->transform.Children().size());
}

}  // namespace

TEST_F(GpuTest, TheGroundTheSkyAndTheMoonShowWhereTheyAre) {
  TestWorld w(FixtureContent("outdoors"));
  ASSERT_TRUE(w->LoadSceneNow("valley"));
  gl::RgbImage image = Shoot(w);
  // The grass in front of the camera (beside the scattered posts) is green; the path across
  // the yard is brown.
  const uint8_t* grass = PixelAt(image, w.World(), OnGround(w.World(), 8, -24));
  EXPECT_GT(grass[1], 2 * grass[0]) << Describe(grass);
  EXPECT_GT(grass[1], 2 * grass[2]) << Describe(grass);
  const uint8_t* path = PixelAt(image, w.World(), OnGround(w.World(), 14, -15));
  EXPECT_GT(path[0], path[1]) << Describe(path);
  EXPECT_GT(path[0], path[2] + 10) << Describe(path);
  // Above the hills: the sky's blue, not the black of the clear colour.
  const uint8_t* sky = image.At(40, 8);
  EXPECT_GT(sky[2], 30) << Describe(sky);
  EXPECT_GT(sky[2], sky[0] + 10) << Describe(sky);
  // The moon 20° up ahead, in the sky behind the terrain: bright and nearly white.
  Vec3 moon = w->Find("Camera")->transform.Position() + Normalized(Vec3(0, std::sin(20 * kDeg2Rad), std::cos(20 * kDeg2Rad))) * 250.0f;
  const uint8_t* disc = PixelAt(image, w.World(), moon);
  EXPECT_GT(disc[0], 170) << Describe(disc);
  EXPECT_GT(disc[2], 150) << Describe(disc);
  EXPECT_EQ(Renderer().Stats().sharedMeshes, PieceCount(w.World(), "Ground"));
}

TEST_F(GpuTest, TheTerrainsGpuCopiesGoWithItsScene) {
  TestWorld w(FixtureContent("outdoors"));
  ASSERT_TRUE(w->LoadSceneNow("valley"));
  Shoot(w);
  int valley = Renderer().Stats().sharedMeshes;
  ASSERT_GT(valley, 20);
  ASSERT_TRUE(w->LoadSceneNow("meadow"));
  w->screen = {gpu_test::kWidth, gpu_test::kHeight};
  GameObject* camera = w->CreateObject("Camera");
  camera->transform.SetPosition(Vec3(0, 5, -15));
  camera->AddComponent<Camera>();
  Shoot(w);
  EXPECT_EQ(Renderer().Stats().sharedMeshes, PieceCount(w.World(), "Ground"));
  EXPECT_LT(Renderer().Stats().sharedMeshes, valley);
}
