#pragma once
// A small depth picture of the big opaque surfaces in view (walls, floors), drawn on the
// processor each frame, so objects wholly behind them are not sent to the graphics card at
// all. Inside a house most of what the view frustum holds is in other rooms; a software
// rasteriser pays for every triangle it is given, hidden or not.
//
// Conservative: a cell counts as covered only where an occluder covers all of it, with the
// occluder's farthest depth in it, and an object is hidden only when every cell its bounds
// could touch is covered by something nearer than the object's nearest point. A wrong answer
// can only keep an object that is hidden, never drop one that shows.
#include "engine/math/Math.h"

#include <vector>

namespace engine {

class OcclusionBuffer {
 public:
  // Starts a frame for a view: cells across and down (a fraction of the screen's pixels is
  // plenty), all empty.
  void Begin(const Mat4& viewProjection, int width, int height);

  // A solid box occluder: the unit box (-0.5..0.5 on each axis) placed by `localToWorld`. Only
  // its faces turned to `viewer` are drawn.
  void AddBox(const Mat4& localToWorld, const Vec3& viewer);
  // A flat convex occluder with its corners in order round its edge (world space).
  void AddPolygon(const Vec3* corners, int count);

  // True when a sphere (world space) is certainly hidden behind what has been added.
  bool IsHidden(const Vec3& centre, float radius) const;

  int Width() const { return width; }
  int Height() const { return height; }
  // The nearness (1 / distance along the view) stored for a cell, 0 where nothing covers it.
  float Nearness(int x, int y) const { return cells[size_t(y) * size_t(width) + size_t(x)]; }

 private:
  Mat4 viewProjection{1.0f};
  int width = 0, height = 0;
  std::vector<float> cells;  // 1 / w of the nearest full cover; larger is nearer
};

}  // namespace engine
