#include "engine/render/OcclusionBuffer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr int kMaxPolygon = 8;  // a quad cut by the near plane has at most five corners

struct ScreenPoint {
  float x, y;      // cells
  float nearness;  // 1 / w
};

// Keeps the part of a clip-space polygon in front of the near plane (z >= -w).
int ClipToNearPlane(const Vec4* in, int count, Vec4* out) {
  int n = 0;
  for (int i = 0; i < count; ++i) {
    const Vec4& a = in[i];
    const Vec4& b = in[(i + 1) % count];
    float da = a.z + a.w, db = b.z + b.w;
    if (da >= 0) out[n++] = a;
    if ((da >= 0) != (db >= 0) && n < kMaxPolygon) out[n++] = a + (b - a) * (da / (da - db));
    if (n >= kMaxPolygon) break;
  }
  return n;
}

}  // namespace

void OcclusionBuffer::Begin(const Mat4& vp, int w, int h) {
  viewProjection = vp;
  width = std::max(w, 1);
  height = std::max(h, 1);
  cells.assign(size_t(width) * size_t(height), 0.0f);
}

void OcclusionBuffer::AddBox(const Mat4& localToWorld, const Vec3& viewer) {
  // Which side of each face the viewer is on, in the box's own space.
  Vec3 local = Vec3(glm::inverse(localToWorld) * Vec4(viewer, 1.0f));
  for (int axis = 0; axis < 3; ++axis) {
    for (float side : {-0.5f, 0.5f}) {
      if (local[axis] * side <= 0.25f) continue;  // |local| > 0.5 on that side: turned to the viewer
      int u = (axis + 1) % 3, v = (axis + 2) % 3;
      Vec3 corners[4];
      const float du[4] = {-0.5f, 0.5f, 0.5f, -0.5f}, dv[4] = {-0.5f, -0.5f, 0.5f, 0.5f};
      for (int k = 0; k < 4; ++k) {
        Vec3 p(0.0f);
        p[axis] = side;
        p[u] = du[k];
        p[v] = dv[k];
        corners[k] = Vec3(localToWorld * Vec4(p, 1.0f));
      }
      AddPolygon(corners, 4);
    }
  }
}

void OcclusionBuffer::AddPolygon(const Vec3* corners, int count) {
  if (cells.empty() || count < 3 || count > 4) return;
  Vec4 clip[4], clipped[kMaxPolygon];
  for (int i = 0; i < count; ++i) clip[i] = viewProjection * Vec4(corners[i], 1.0f);
  int n = ClipToNearPlane(clip, count, clipped);
  if (n < 3) return;
  ScreenPoint p[kMaxPolygon];
  float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
  for (int i = 0; i < n; ++i) {
    float w = clipped[i].w;
    if (w <= 1e-6f) return;  // not a perspective view in front of the camera
    p[i] = {(clipped[i].x / w * 0.5f + 0.5f) * float(width), (clipped[i].y / w * 0.5f + 0.5f) * float(height), 1.0f / w};
    minX = std::min(minX, p[i].x), maxX = std::max(maxX, p[i].x);
    minY = std::min(minY, p[i].y), maxY = std::max(maxY, p[i].y);
  }
  // Nearness is affine across the screen for a flat polygon: fit it on the widest corner fan.
  int best = -1;
  float bestArea = 0;
  for (int i = 1; i + 1 < n; ++i) {
    float a = (p[i].x - p[0].x) * (p[i + 1].y - p[0].y) - (p[i].y - p[0].y) * (p[i + 1].x - p[0].x);
    if (std::fabs(a) > std::fabs(bestArea)) bestArea = a, best = i;
  }
  if (best < 0 || std::fabs(bestArea) < 1e-6f) return;
  const ScreenPoint &a = p[0], &b = p[best], &c = p[best + 1];
  float gx = ((b.nearness - a.nearness) * (c.y - a.y) - (c.nearness - a.nearness) * (b.y - a.y)) / bestArea;
  float gy = ((c.nearness - a.nearness) * (b.x - a.x) - (b.nearness - a.nearness) * (c.x - a.x)) / bestArea;

  int y0 = std::max(0, int(std::floor(minY))), y1 = std::min(height, int(std::ceil(maxY)));
  if (y0 >= y1 || maxX < 0 || minX > float(width)) return;
  // Along each line of cell corners the polygon (convex) covers one stretch [left, right].
  auto stretch = [&](float y, float& left, float& right) {
    left = 1e30f, right = -1e30f;
    for (int i = 0; i < n; ++i) {
      const ScreenPoint& e0 = p[i];
      const ScreenPoint& e1 = p[(i + 1) % n];
      if (y < std::min(e0.y, e1.y) || y > std::max(e0.y, e1.y)) continue;
      if (e0.y == e1.y) {
        left = std::min({left, e0.x, e1.x}), right = std::max({right, e0.x, e1.x});
        continue;
      }
      float x = e0.x + (e1.x - e0.x) * ((y - e0.y) / (e1.y - e0.y));
      left = std::min(left, x), right = std::max(right, x);
    }
  };
  // A cell is covered when its four corners are, at the least nearness of those corners (the
  // farthest the surface is anywhere in the cell): on the corner the gradient points away from.
  const float cornerX = gx >= 0 ? 0.0f : 1.0f, cornerY = gy >= 0 ? 0.0f : 1.0f;
  float belowLeft, belowRight;
  stretch(float(y0), belowLeft, belowRight);
  for (int y = y0; y < y1; ++y) {
    float aboveLeft, aboveRight;
    stretch(float(y + 1), aboveLeft, aboveRight);
    float left = std::max(belowLeft, aboveLeft), right = std::min(belowRight, aboveRight);
    belowLeft = aboveLeft, belowRight = aboveRight;
    if (!(left <= right)) continue;
    int xs = std::max(0, int(std::ceil(left))), xe = std::min(width, int(std::floor(right)));  // cells xs .. xe-1
    float nearness = a.nearness + gx * (float(xs) + cornerX - a.x) + gy * (float(y) + cornerY - a.y);
    float* row = &cells[size_t(y) * size_t(width)];
    for (int x = xs; x < xe; ++x, nearness += gx) row[x] = std::max(row[x], nearness);
  }
}

bool OcclusionBuffer::IsHidden(const Vec3& centre, float radius) const {
  if (cells.empty()) return false;
  // The sphere's bounding cube: on screen its corners enclose the sphere, and the nearest
  // corner is at least as near as any point of it.
  float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f, nearest = 0;
  for (int k = 0; k < 8; ++k) {
    Vec3 corner = centre + Vec3(k & 1 ? radius : -radius, k & 2 ? radius : -radius, k & 4 ? radius : -radius);
    Vec4 c = viewProjection * Vec4(corner, 1.0f);
    if (c.z + c.w < 0 || c.w <= 1e-6f) return false;  // reaches the camera's plane
    float x = (c.x / c.w * 0.5f + 0.5f) * float(width), y = (c.y / c.w * 0.5f + 0.5f) * float(height);
    minX = std::min(minX, x), maxX = std::max(maxX, x);
    minY = std::min(minY, y), maxY = std::max(maxY, y);
    nearest = std::max(nearest, 1.0f / c.w);
  }
  int x0 = std::max(0, int(std::floor(minX))), x1 = std::min(width, int(std::ceil(maxX)));
  int y0 = std::max(0, int(std::floor(minY))), y1 = std::min(height, int(std::ceil(maxY)));
  if (x0 >= x1 || y0 >= y1) return false;  // off screen: the view's own test decides
  for (int y = y0; y < y1; ++y) {
    const float* row = &cells[size_t(y) * size_t(width)];
    for (int x = x0; x < x1; ++x) {
      if (!(row[x] > nearest)) return false;
    }
  }
  return true;
}

}  // namespace engine
