#include "engine/render/OcclusionBuffer.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A camera at eye height looking north (+z), and the buffer of its view.
class Occlusion : public ::testing::Test {
 protected:
  void SetUp() override { Look(Vec3(0, 1.6f, 0), Vec3(0, 0, 0)); }

  void Look(const Vec3& position, const Vec3& euler) {
    if (!camera) camera = world.CreateObject("Camera")->AddComponent<Camera>();
    camera->GetTransform().SetPosition(position);
    camera->GetTransform().SetEulerAngles(euler);
    viewer = position;
    buffer.Begin(camera->ProjectionMatrix(16.0f / 9.0f) * camera->ViewMatrix(), 128, 72);
  }

  // A box of `size` centred at `centre`, axis-aligned.
  void Box(const Vec3& centre, const Vec3& size) {
    Mat4 m = glm::translate(Mat4(1.0f), centre) * glm::scale(Mat4(1.0f), size);
    buffer.AddBox(m, viewer);
  }
  // A wall across the view, 0.2 m thick, from x0 to x1, 3 m high, its near face at z.
  void WallAcross(float z, float x0, float x1) { Box(Vec3((x0 + x1) * 0.5f, 1.5f, z + 0.1f), Vec3(x1 - x0, 3, 0.2f)); }

  World world;
  Camera* camera = nullptr;
  Vec3 viewer;
  OcclusionBuffer buffer;
};

TEST_F(Occlusion, AnEmptyViewHidesNothing) { EXPECT_FALSE(buffer.IsHidden(Vec3(0, 1.6f, 10), 0.2f)); }

TEST_F(Occlusion, AWallHidesWhatIsBehindItButNotWhatIsBeforeIt) {
  WallAcross(5, -20, 20);
  EXPECT_TRUE(buffer.IsHidden(Vec3(0, 1.5f, 8), 0.3f));
  EXPECT_TRUE(buffer.IsHidden(Vec3(2, 1, 5.6f), 0.3f));     // just behind the far face
  EXPECT_FALSE(buffer.IsHidden(Vec3(0, 1.5f, 4), 0.3f));    // in front of it
  EXPECT_FALSE(buffer.IsHidden(Vec3(0, 1.5f, 5.05f), 0.3f));  // reaching through its near face
  EXPECT_FALSE(buffer.IsHidden(Vec3(0, 4.5f, 8), 0.3f));    // its lower edge just shows over the top
}

TEST_F(Occlusion, AnObjectSeenThroughADoorwayIsKept) {
  // Two wall pieces with a 1.2 m gap between x = -0.6 and 0.6.
  WallAcross(5, -20, -0.6f);
  WallAcross(5, 0.6f, 20);
  EXPECT_FALSE(buffer.IsHidden(Vec3(0, 1.5f, 10), 0.2f));     // straight through the gap
  EXPECT_FALSE(buffer.IsHidden(Vec3(1.3f, 1.5f, 10), 0.2f));  // its edge shows past the jamb
  EXPECT_TRUE(buffer.IsHidden(Vec3(4, 1.5f, 10), 0.2f));      // behind the solid part
  EXPECT_TRUE(buffer.IsHidden(Vec3(-4, 1.5f, 10), 0.2f));
}

TEST_F(Occlusion, AWallDoesNotHideItselfNorAnythingReachingTheCamera) {
  WallAcross(5, -1, 1);
  EXPECT_FALSE(buffer.IsHidden(Vec3(0, 1.5f, 5.1f), 1.81f));  // the wall's own bounding sphere
  Box(Vec3(0, 2, 3.1f), Vec3(40, 8, 0.2f));
  EXPECT_TRUE(buffer.IsHidden(Vec3(0, 1.5f, 5.1f), 1.81f));   // behind a nearer, taller one it is hidden
  EXPECT_FALSE(buffer.IsHidden(Vec3(0, 1.6f, 8), 8.5f));      // round the camera itself
}

TEST_F(Occlusion, AWallThatReachesBehindTheCameraStillHides) {
  // Standing close to a long side wall, looking along it at an angle: the wall passes the
  // camera's plane and must be cut there, not dropped or mirrored.
  Look(Vec3(0, 1.6f, 0), Vec3(0, 60, 0));  // turned towards +x
  Box(Vec3(1.5f, 1.5f, 0), Vec3(0.2f, 3, 40));  // a wall along z at x = 1.4..1.6
  EXPECT_TRUE(buffer.IsHidden(Vec3(6, 1.5f, 3), 0.3f));
  EXPECT_TRUE(buffer.IsHidden(Vec3(6, 1.5f, -1), 0.3f));
  EXPECT_FALSE(buffer.IsHidden(Vec3(1, 1.5f, 3), 0.3f));  // on the camera's side
}

TEST_F(Occlusion, FromInsideABoxNothingIsHidden) {
  Box(Vec3(0, 1.5f, 0), Vec3(4, 3, 4));  // the camera stands in it
  EXPECT_FALSE(buffer.IsHidden(Vec3(0, 1.5f, 10), 0.3f));
}

TEST_F(Occlusion, CellsAreCoveredOnlyWhereTheWallCoversAllOfThem) {
  // A narrow post covers less than one cell across: it fills nothing, so it hides nothing,
  // even straight behind it.
  Box(Vec3(0, 1.5f, 5), Vec3(0.05f, 3, 0.05f));
  float covered = 0;
  for (int y = 0; y < buffer.Height(); ++y)
    for (int x = 0; x < buffer.Width(); ++x) covered += buffer.Nearness(x, y) > 0 ? 1.0f : 0.0f;
  EXPECT_EQ(covered, 0);
  EXPECT_FALSE(buffer.IsHidden(Vec3(0, 1.5f, 10), 0.01f));
}

TEST_F(Occlusion, TheNearestOfTwoWallsCounts) {
  WallAcross(10, -20, 20);
  WallAcross(4, -20, 20);
  // Between the two walls: behind the near one, so hidden.
  EXPECT_TRUE(buffer.IsHidden(Vec3(0, 1.5f, 7), 0.5f));
  // Adding the far wall after the near one changes nothing.
  buffer.Begin(camera->ProjectionMatrix(16.0f / 9.0f) * camera->ViewMatrix(), 128, 72);
  WallAcross(4, -20, 20);
  WallAcross(10, -20, 20);
  EXPECT_TRUE(buffer.IsHidden(Vec3(0, 1.5f, 7), 0.5f));
}

}  // namespace
