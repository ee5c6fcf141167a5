// The ground's heights: the shapes a level designer presses in, the drawn triangles they give,
// and the painted skins laid over them.
#include "engine/terrain/Heightfield.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

GroundShape Flat(Vec2 centre, Vec2 size, float height, float blend, float yaw = 0) {
  GroundShape s;
  s.kind = GroundShape::Kind::Flat;
  s.center = centre;
  s.size = size;
  s.height = height;
  s.blend = blend;
  s.yaw = yaw;
  return s;
}

GroundShape Line(std::vector<Vec2> points, float width, float height, float blend) {
  GroundShape s;
  s.kind = GroundShape::Kind::Line;
  s.points = std::move(points);
  s.width = width;
  s.height = height;
  s.blend = blend;
  return s;
}

GroundShape Hill(Vec2 centre, float radius, float height) {
  GroundShape s;
  s.kind = GroundShape::Kind::Hill;
  s.center = centre;
  s.radius = radius;
  s.height = height;
  return s;
}

HeightfieldSettings Plain(float roughness = 0) {
  HeightfieldSettings s;
  s.size = {60, 40};
  s.cellSize = 1.0f;
  s.roughness = roughness;
  return s;
}

float HeightAt(const Heightfield& h, float x, float z) {
  float y = NAN;
  EXPECT_TRUE(h.HeightAt(x, z, y)) << x << ", " << z;
  return y;
}

// The height on the mesh's own triangles under (x, z): what a ray straight down would meet.
float MeshHeight(const PrimitiveMesh& m, float x, float z) {
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
    float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
    float u = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
    float v = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
    if (u >= -1e-5f && v >= -1e-5f && u + v <= 1 + 1e-5f) return u * a.y + v * b.y + (1 - u - v) * c.y;
  }
  return NAN;
}

}  // namespace

TEST(Heightfield, EachShapeHoldsItsHeightAndFadesOverItsBlend) {
  HeightfieldSettings s = Plain(0.4f);
  s.shapes = {Flat({-15, 0}, {10, 8}, 2.0f, 4.0f), Line({{5, -15}, {5, 15}}, 4.0f, -3.0f, 2.0f),
              Hill({20, 0}, 6.0f, 5.0f)};
  Heightfield h(s);
  struct Case {
    const char* where;
    Vec2 p;
    float expected;
    float tolerance;
  } cases[] = {
      {"inside the pad", {-15, 0}, 2.0f, 1e-5f},
      {"at the pad's edge", {-10, 3.9f}, 2.0f, 1e-4f},
      {"along the line", {5, -10}, -3.0f, 1e-5f},
      {"at the line's side", {6.9f, 0}, -3.0f, 0.06f},  // within the flat width, between grid points
      {"on the hilltop", {20, 0}, 5.0f, 0.41f},          // the rolling ground is added to the rise
  };
  for (const Case& c : cases) EXPECT_NEAR(HeightAt(h, c.p.x, c.p.y), c.expected, c.tolerance) << c.where;
  // Beyond each shape's blend (or radius) only the rolling ground is left.
  Heightfield rolling(Plain(0.4f));
  for (Vec2 p : {Vec2(-15, 9), Vec2(10, -10), Vec2(27, 0)}) {
    EXPECT_FLOAT_EQ(h.Shape(p.x, p.y), rolling.Shape(p.x, p.y)) << p.x << ", " << p.y;
    EXPECT_LE(std::fabs(rolling.Shape(p.x, p.y)), 0.4f);
  }
  // Half way through the pad's blend the ground is between the two heights.
  float half = h.Shape(-15, 6);
  EXPECT_GT(half, rolling.Shape(-15, 6) + 0.3f);
  EXPECT_LT(half, 1.9f);
}

TEST(Heightfield, LaterShapesWinAndATurnedPadTurns) {
  HeightfieldSettings s = Plain();
  // A river bed, then a ford laid across it.
  s.shapes = {Line({{-30, 0}, {30, 0}}, 6.0f, -2.0f, 2.0f), Flat({0, 0}, {4, 12}, 0.0f, 1.0f),
              Flat({-20, -12}, {10, 2}, 1.0f, 0.5f, 90.0f)};
  Heightfield h(s);
  EXPECT_FLOAT_EQ(HeightAt(h, 0, 0), 0.0f);
  EXPECT_FLOAT_EQ(HeightAt(h, 10, 0), -2.0f);
  // Turned a quarter: ten metres along z now, two along x.
  EXPECT_FLOAT_EQ(h.Shape(-20, -16), 1.0f);
  EXPECT_FLOAT_EQ(h.Shape(-24, -12), 0.0f);
}

TEST(Heightfield, TheRimRisesTowardsTheBorder) {
  HeightfieldSettings s = Plain();
  s.edgeHeight = 6;
  s.edgeWidth = 10;
  Heightfield h(s);
  EXPECT_FLOAT_EQ(h.Shape(0, 0), 0.0f);
  EXPECT_FLOAT_EQ(h.Shape(0, 10), 0.0f);  // ten metres in from the border: not yet
  EXPECT_NEAR(h.Shape(0, 15), 3.0f, 1e-5f);
  EXPECT_NEAR(h.Shape(30, 0), 6.0f, 1e-5f);
  EXPECT_LT(h.Shape(25, 0), h.Shape(27, 0));
}

TEST(Heightfield, HeightsLieOnTheTrianglesThatAreDrawnAndFaceUp) {
  HeightfieldSettings s = Plain(1.5f);
  s.featureSize = 7;
  s.cellSize = 1.3f;
  s.shapes = {Hill({0, 0}, 15, 6)};
  Heightfield h(s);
  auto mesh = h.BuildMesh(0, 0, h.CellsX(), h.CellsZ());
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->indices.size(), size_t(h.CellsX()) * size_t(h.CellsZ()) * 6);
  for (size_t t = 0; t + 2 < mesh->indices.size(); t += 3) {
    Vec3 a = mesh->positions[mesh->indices[t]], b = mesh->positions[mesh->indices[t + 1]],
         c = mesh->positions[mesh->indices[t + 2]];
    ASSERT_GT(glm::cross(b - a, c - a).y, 0.0f) << "triangle " << t / 3 << " faces down";
  }
  for (float x = -29.5f; x < 30; x += 3.7f) {
    for (float z = -19.5f; z < 20; z += 2.9f) ASSERT_NEAR(HeightAt(h, x, z), MeshHeight(*mesh, x, z), 1e-4f) << x << ", " << z;
  }
  float y;
  EXPECT_FALSE(h.HeightAt(30.5f, 0, y));
  EXPECT_FALSE(h.HeightAt(0, -21, y));
  EXPECT_FALSE(h.HeightAt(NAN, 0, y));
}

TEST(Heightfield, AHugeGridIsBounded) {
  HeightfieldSettings s;
  s.size = {100000, 30};
  s.cellSize = 0.001f;
  Heightfield h(s);
  EXPECT_EQ(h.CellsX(), 1024);
  EXPECT_EQ(h.CellsZ(), 1024);
  HeightfieldSettings odd;
  odd.size = {-5, 0};
  odd.cellSize = -1;
  Heightfield tiny(odd);
  EXPECT_GE(tiny.CellsX(), 1);
  float y;
  EXPECT_TRUE(tiny.HeightAt(0, 0, y));
}

TEST(Heightfield, PaintLiesJustAboveTheGroundAlongItsShape) {
  HeightfieldSettings s = Plain(0.8f);
  s.featureSize = 9;
  GroundShape path = Line({{-20, -10}, {0, 5}, {20, 5}}, 2.0f, 0.2f, 1.5f);
  path.paint = {0.5f, 0.4f, 0.3f, 1};
  GroundShape yard = Flat({-15, 10}, {8, 6}, 0.5f, 2.0f, 30.0f);
  yard.paint = {0.4f, 0.4f, 0.4f, 1};
  s.shapes = {path, yard};
  Heightfield h(s);
  for (const GroundShape& shape : {path, yard}) {
    auto pieces = h.BuildPaint(shape, 0.03f, 4.0f);
    ASSERT_GT(pieces.size(), 1u);  // long enough for more than one piece
    float area = 0;
    for (const auto& piece : pieces) {
      for (const Vec3& p : piece->positions) ASSERT_NEAR(p.y, HeightAt(h, p.x, p.z) + 0.03f, 1e-4f);
      for (size_t t = 0; t + 2 < piece->indices.size(); t += 3) {
        Vec3 a = piece->positions[piece->indices[t]], b = piece->positions[piece->indices[t + 1]],
             c = piece->positions[piece->indices[t + 2]];
        Vec3 n = glm::cross(b - a, c - a);
        ASSERT_GT(n.y, 0.0f);
        area += 0.5f * n.y;  // the area seen from above
      }
    }
    float expected = shape.kind == GroundShape::Kind::Flat ? 8.0f * 6.0f : 2.0f * (25.0f + 20.0f);
    EXPECT_NEAR(area, expected, expected * 0.03f);
  }
  // Nothing to paint: an unpainted shape, a hill, a shape off the grid.
  EXPECT_TRUE(h.BuildPaint(Line({{0, 0}, {5, 0}}, 2, 0, 1), 0.03f, 8).empty());
  GroundShape hill = Hill({0, 0}, 5, 2);
  hill.paint = {1, 0, 0, 1};
  EXPECT_TRUE(h.BuildPaint(hill, 0.03f, 8).empty());
  GroundShape away = Flat({200, 0}, {4, 4}, 0, 1);
  away.paint = {1, 0, 0, 1};
  EXPECT_TRUE(h.BuildPaint(away, 0.03f, 8).empty());
}
