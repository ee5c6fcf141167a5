#pragma once
// Uneven ground as a grid of heights: gently rolling noise, a rim that rises towards the
// border (so the world's edge sits behind hills), and shapes a level designer presses in:
// flat pads for buildings, lines for paths and river beds, hills. Pure data; the Terrain
// component draws it, collides with it and hands it to the navmesh bake.
//
// Coordinates are the terrain's own: x and z from its centre, y up from its position.
#include "engine/math/Math.h"
#include "engine/render/PrimitiveMesh.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// A shape pressed into the ground. Shapes apply in order, each over what came before.
struct GroundShape {
  enum class Kind { Flat, Line, Hill } kind = Kind::Flat;
  Vec2 center{0};            // Flat, Hill: x, z of the middle
  Vec2 size{10, 10};         // Flat: the rectangle's extent along its own x and z, m
  float yaw = 0;             // Flat: turn of the rectangle about the vertical, degrees
  std::vector<Vec2> points;  // Line: its course, x, z
  float width = 4;           // Line: full width of the level part, m
  float radius = 10;         // Hill: from the middle to where the rise ends, m
  // Flat, Line: the ground's height inside, m. Hill: how much it rises in the middle, m.
  float height = 0;
  float blend = 3;           // Flat, Line: metres over which it fades into the ground around
  // Flat, Line: the level part is drawn in this colour and pattern over the terrain's (a path,
  // a yard of gravel); alpha 0 paints nothing.
  Color paint{0, 0, 0, 0};
  std::string pattern;

  bool Painted() const { return paint.a > 0; }
  bool operator==(const GroundShape&) const = default;
};

struct HeightfieldSettings {
  Vec2 size{100, 100};        // extent along x and z, centred on the terrain's position, m
  float cellSize = 1.0f;      // distance between grid points, m (rounded to fit the size)
  float roughness = 0.3f;     // height of the rolling ground above and below 0, m
  float featureSize = 20.0f;  // width of one roll, m
  int seed = 1;               // which rolls
  float edgeHeight = 0.0f;    // the ground rises this much at the border, m
  float edgeWidth = 20.0f;    // ... starting this far in from it, m
  std::vector<GroundShape> shapes;
};

class Heightfield {
 public:
  explicit Heightfield(HeightfieldSettings settings);

  const HeightfieldSettings& Settings() const { return settings; }
  int CellsX() const { return cellsX; }
  int CellsZ() const { return cellsZ; }
  Vec2 CellSize() const { return cell; }
  // Grid point (i, j), i from the -x border, j from the -z border.
  Vec3 Point(int i, int j) const;
  Vec3 NormalAtPoint(int i, int j) const;

  // The height of the ground at (x, z) on the drawn triangles; false outside the grid.
  bool HeightAt(float x, float z, float& height) const;
  // The height the shapes and noise give at any (x, z), before the grid samples it.
  float Shape(float x, float z) const;

  // Cells [i0, i1) × [j0, j1) as triangles, in the terrain's coordinates; null when empty.
  std::shared_ptr<PrimitiveMesh> BuildMesh(int i0, int j0, int i1, int j1) const;
  // The painted part of a shape as a skin `lift` metres above the ground (a strip along a
  // line, a sheet over a flat), in pieces of about `pieceLength` metres; empty when it paints
  // nothing or lies off the grid.
  std::vector<std::shared_ptr<PrimitiveMesh>> BuildPaint(const GroundShape& shape, float lift, float pieceLength) const;

 private:
  float Height(int i, int j) const { return heights[size_t(j) * size_t(cellsX + 1) + size_t(i)]; }

  HeightfieldSettings settings;
  int cellsX = 1, cellsZ = 1;
  Vec2 cell{1, 1};
  Vec2 origin{0};  // the -x, -z corner
  std::vector<float> heights;  // (cellsX + 1) × (cellsZ + 1), row by row along x
};

}  // namespace engine
