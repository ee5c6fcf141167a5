/*
 * Samples a height function on a regular grid once, then answers height queries and builds
 * triangle meshes from the stored samples. The constructor fixes cell counts, cell size and
 * origin, then calls Shape for each grid point, which layers noise, the raised rim and the
 * pressed-in shapes. HeightAt, BuildMesh and the normals read the stored grid, so queries agree
 * with the drawn surface. BuildPaint lays rows of points on that surface and Stitch turns them
 * into meshes.
 */
#include "engine/terrain/Heightfield.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

// A repeatable number in [0, 1) for a lattice point.
float LatticeValue(int x, int z, int seed) {
  uint32_t h = uint32_t(x) * 0x8da6b343u ^ uint32_t(z) * 0xd8163841u ^ uint32_t(seed) * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  // The low 24 bits fit a float exactly, so the largest result is 16777215 / 16777216, just under
  // 1.
  return float(h & 0xffffffu) / float(0x1000000);
}

// Its slope is 0 at t = 0 and t = 1, so neighbouring stretches join without a crease; 0.25 gives
// 0.0625 * 2.5 = 0.15625.
float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

// Blends the values at the four corners of the lattice square around the point. Floor, unlike
// truncation, also works below zero: x = -0.25 lies in square -1 at 0.75.
float ValueNoise(float x, float z, int seed) {
  float fx = std::floor(x), fz = std::floor(z);
  int ix = int(fx), iz = int(fz);
  float tx = Smooth(x - fx), tz = Smooth(z - fz);
  float a = LatticeValue(ix, iz, seed), b = LatticeValue(ix + 1, iz, seed);
  float c = LatticeValue(ix, iz + 1, seed), d = LatticeValue(ix + 1, iz + 1, seed);
  return Lerp(Lerp(a, b, tx), Lerp(c, d, tx), tz);
}

// Three octaves of value noise, in [-1, 1].
float Rolling(float x, float z, int seed) {
  float sum = 0, amplitude = 1, total = 0;
  for (int octave = 0; octave < 3; ++octave) {
    sum += amplitude * (ValueNoise(x, z, seed + octave * 101) * 2.0f - 1.0f);
    total += amplitude;
    amplitude *= 0.45f;
    x = x * 2.03f + 17.1f;
    z = z * 2.03f - 9.7f;
  }
  // The amplitudes add up to 1 + 0.45 + 0.2025 = 1.6525; dividing by that sum keeps the result
  // within -1 and 1.
  return sum / total;
}

// 1 inside (distance 0), fading to 0 at `blend` outside.
float Fade(float outside, float blend) {
  if (outside <= 0) return 1;
  if (blend <= 0 || outside >= blend) return 0;
  return 1 - Smooth(outside / blend);
}

float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a;
  float lengthSquared = glm::dot(ab, ab);
  // Clamping keeps the nearest point between the ends; two equal ends have no direction, so the
  // distance is to that point.
  float t = lengthSquared > 0 ? std::clamp(glm::dot(p - a, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * t));
}

// How much the shape holds the point: 1 inside, fading to 0 (Flat, Line); the rise's
// fraction (Hill).
float Weight(const GroundShape& s, Vec2 p) {
  switch (s.kind) {
    case GroundShape::Kind::Flat: {
      float yaw = -s.yaw * kDeg2Rad;
      Vec2 d = p - s.center;
      Vec2 q(d.x * std::cos(yaw) + d.y * std::sin(yaw), -d.x * std::sin(yaw) + d.y * std::cos(yaw));
      // Negative components mean the point lies within that side, so they are cut to 0 below; past
      // a corner both count and the fade is round.
      Vec2 beyond = glm::abs(q) - s.size * 0.5f;
      return Fade(glm::length(glm::max(beyond, Vec2(0))), s.blend);
    }
    case GroundShape::Kind::Line: {
      if (s.points.empty()) return 0;
      float nearest = glm::length(p - s.points[0]);
      for (size_t k = 1; k < s.points.size(); ++k) nearest = std::min(nearest, DistanceToSegment(p, s.points[k - 1], s.points[k]));
      return Fade(nearest - s.width * 0.5f, s.blend);
    }
    case GroundShape::Kind::Hill: {
      if (s.radius <= 0) return 0;
      float t = glm::length(p - s.center) / s.radius;
      return t >= 1 ? 0 : 0.5f * (1 + std::cos(kPi * t));
    }
  }
  return 0;
}

}  // namespace

Heightfield::Heightfield(HeightfieldSettings s) : settings(std::move(s)) {
  Vec2 size = glm::max(settings.size, Vec2(0.01f));
  float step = std::max(settings.cellSize, 0.01f);
  // At most 1024 cells a side: the grid's memory and the bake stay bounded whatever the file says.
  cellsX = std::clamp(int(std::lround(size.x / step)), 1, 1024);
  cellsZ = std::clamp(int(std::lround(size.y / step)), 1, 1024);
  // Cells are stretched to fill the size exactly: 100 m at 0.3 m rounds to 333 cells of about
  // 0.3003 m.
  cell = Vec2(size.x / float(cellsX), size.y / float(cellsZ));
  origin = -size * 0.5f;
  heights.resize(size_t(cellsX + 1) * size_t(cellsZ + 1));
  for (int j = 0; j <= cellsZ; ++j) {
    for (int i = 0; i <= cellsX; ++i) {
      heights[size_t(j) * size_t(cellsX + 1) + size_t(i)] = Shape(origin.x + float(i) * cell.x, origin.y + float(j) * cell.y);
    }
  }
}

float Heightfield::Shape(float x, float z) const {
  float h = 0;
  if (settings.roughness != 0 && settings.featureSize > 0) {
    h = settings.roughness * Rolling(x / settings.featureSize, z / settings.featureSize, settings.seed);
  }
  if (settings.edgeHeight != 0 && settings.edgeWidth > 0) {
    Vec2 half = settings.size * 0.5f;
    float inside = std::min({x + half.x, half.x - x, z + half.y, half.y - z});
    // The nearest border counts. With a width of 20, a point 5 m in gets Smooth(0.75) = 0.84 of
    // the height, and one 20 m or more in gets none.
    h += settings.edgeHeight * Smooth(Clamp01(1 - inside / settings.edgeWidth));
  }
  Vec2 p(x, z);
  for (const GroundShape& s : settings.shapes) {
    float w = Weight(s, p);
    if (w <= 0) continue;
    // A hill adds to the ground so far, while a flat or line pulls it towards its own height:
    // ground 2, height 4 and weight 0.5 give 3. A flat listed after a hill therefore levels it,
    // and a hill listed after a flat rises from it.
    if (s.kind == GroundShape::Kind::Hill) h += s.height * w;
    else h = h + (s.height - h) * w;
  }
  return h;
}

Vec3 Heightfield::Point(int i, int j) const {
  i = std::clamp(i, 0, cellsX);
  j = std::clamp(j, 0, cellsZ);
  return Vec3(origin.x + float(i) * cell.x, Height(i, j), origin.y + float(j) * cell.y);
}

// Slopes come from the neighbours on either side, or from one side at the border. The indices must
// lie on the grid, since Height does not clamp them.
Vec3 Heightfield::NormalAtPoint(int i, int j) const {
  int l = std::max(i - 1, 0), r = std::min(i + 1, cellsX);
  int b = std::max(j - 1, 0), f = std::min(j + 1, cellsZ);
  float dx = (Height(r, j) - Height(l, j)) / (float(r - l) * cell.x);
  float dz = (Height(i, f) - Height(i, b)) / (float(f - b) * cell.y);
  return Normalized(Vec3(-dx, 1, -dz));
}

bool Heightfield::HeightAt(float x, float z, float& height) const {
  float fx = (x - origin.x) / cell.x, fz = (z - origin.y) / cell.y;
  // Written as a negated test so that NaN coordinates fail too; height is then left untouched.
  if (!(fx >= 0 && fz >= 0 && fx <= float(cellsX) && fz <= float(cellsZ))) return false;
  // A point on the far border belongs to the last cell, with a fraction of 1, so the reads at i +
  // 1 and j + 1 stay on the grid.
  int i = std::min(int(fx), cellsX - 1), j = std::min(int(fz), cellsZ - 1);
  float tx = fx - float(i), tz = fz - float(j);
  // Each cell is cut along its diagonal from (i, j) to (i + 1, j + 1), as BuildMesh cuts it.
  float h00 = Height(i, j), h11 = Height(i + 1, j + 1);
  // With corners h00 = 0, h10 = 1 and h11 = 3, the point tx = 0.75, tz = 0.25 gets 0 + 0.75 + 0.5
  // = 1.25.
  if (tx >= tz) {
    float h10 = Height(i + 1, j);
    height = h00 + (h10 - h00) * tx + (h11 - h10) * tz;
  } else {
    float h01 = Height(i, j + 1);
    height = h00 + (h01 - h00) * tz + (h11 - h01) * tx;
  }
  return true;
}

std::shared_ptr<PrimitiveMesh> Heightfield::BuildMesh(int i0, int j0, int i1, int j1) const {
  // Ranges past the grid are trimmed, so a caller may ask for a full-sized piece at the border; an
  // end before its start becomes an empty range.
  i0 = std::clamp(i0, 0, cellsX);
  i1 = std::clamp(i1, i0, cellsX);
  j0 = std::clamp(j0, 0, cellsZ);
  j1 = std::clamp(j1, j0, cellsZ);
  const int across = i1 - i0 + 1;
  std::vector<int> vertexOf(size_t(across) * size_t(j1 - j0 + 1), -1);
  auto mesh = std::make_shared<PrimitiveMesh>();
  auto vertex = [&](int i, int j) {
    int& v = vertexOf[size_t(j - j0) * size_t(across) + size_t(i - i0)];
    if (v < 0) {
      v = int(mesh->positions.size());
      Vec3 p = Point(i, j);
      mesh->positions.push_back(p);
      mesh->normals.push_back(NormalAtPoint(i, j));
      mesh->uvs.push_back(Vec2(p.x, p.z));
    }
    return uint32_t(v);
  };
  for (int j = j0; j < j1; ++j) {
    for (int i = i0; i < i1; ++i) {
      uint32_t a = vertex(i, j), b = vertex(i + 1, j), c = vertex(i + 1, j + 1), d = vertex(i, j + 1);
      // Up-facing: cross(second - first, third - first) points along +y.
      mesh->indices.insert(mesh->indices.end(), {a, c, b, a, d, c});
    }
  }
  if (mesh->indices.empty()) return nullptr;
  return mesh;
}

namespace {

// A grid of points laid on the ground, `rows` × `columns`, row by row; Stitch makes it
// triangles in pieces of at most `rowsPerPiece` rows.
struct Sheet {
  int rows = 0, columns = 0;
  std::vector<Vec3> points, normals;  // row by row
};

std::vector<std::shared_ptr<PrimitiveMesh>> Stitch(const Sheet& sheet, int rowsPerPiece) {
  std::vector<std::shared_ptr<PrimitiveMesh>> pieces;
  rowsPerPiece = std::max(rowsPerPiece, 1);
  for (int first = 0; first + 1 < sheet.rows; first += rowsPerPiece) {
    // The last row of a piece is repeated as the first of the next, so they meet without a gap: 10
    // rows in pieces of 4 give rows 0-4, 4-8 and 8-9.
    int last = std::min(first + rowsPerPiece, sheet.rows - 1);
    auto mesh = std::make_shared<PrimitiveMesh>();
    for (int r = first; r <= last; ++r) {
      for (int c = 0; c < sheet.columns; ++c) {
        size_t k = size_t(r) * size_t(sheet.columns) + size_t(c);
        mesh->positions.push_back(sheet.points[k]);
        mesh->normals.push_back(sheet.normals[k]);
        mesh->uvs.push_back(Vec2(sheet.points[k].x, sheet.points[k].z));
      }
    }
    for (int r = 0; r < last - first; ++r) {
      for (int c = 0; c + 1 < sheet.columns; ++c) {
        uint32_t a = uint32_t(r * sheet.columns + c), b = a + 1, d = a + uint32_t(sheet.columns), e = d + 1;
        // Rows run along the shape, columns to its right: up-facing as the terrain's cells.
        mesh->indices.insert(mesh->indices.end(), {a, e, b, a, d, e});
      }
    }
    pieces.push_back(std::move(mesh));
  }
  return pieces;
}

}  // namespace

std::vector<std::shared_ptr<PrimitiveMesh>> Heightfield::BuildPaint(const GroundShape& shape, float lift,
                                                                    float pieceLength) const {
  if (!shape.Painted() || shape.kind == GroundShape::Kind::Hill) return {};
  const float step = std::max(std::min(cell.x, cell.y), 0.05f);
  Sheet sheet;
  // One point off the grid drops the whole skin, since a missing point would shift the row layout
  // Stitch relies on.
  bool offGrid = false;
  auto add = [&](Vec2 p) {
    float h = 0;
    if (!HeightAt(p.x, p.y, h)) {
      offGrid = true;
      return;
    }
    sheet.points.push_back(Vec3(p.x, h + lift, p.y));
    // The ground's slope here, from its heights half a step either side.
    float l = h, r = h, b = h, f = h;
    HeightAt(p.x - step * 0.5f, p.y, l);
    HeightAt(p.x + step * 0.5f, p.y, r);
    HeightAt(p.x, p.y - step * 0.5f, b);
    HeightAt(p.x, p.y + step * 0.5f, f);
    sheet.normals.push_back(Normalized(Vec3((l - r) / step, 1, (b - f) / step)));
  };
  int rowsPerPiece = 1;
  if (shape.kind == GroundShape::Kind::Line) {
    // Cross-sections along the course, each as wide as the level part.
    const std::vector<Vec2>& pts = shape.points;
    if (pts.size() < 2) return {};
    sheet.columns = 2;
    for (size_t k = 0; k + 1 < pts.size(); ++k) {
      Vec2 a = pts[k], b = pts[k + 1];
      float length = glm::length(b - a);
      if (length <= 1e-4f) continue;
      int n = std::max(1, int(std::ceil(length / step)));
      // Later segments skip their first section, which the one before already laid at the shared
      // point.
      for (int t = (sheet.rows == 0 ? 0 : 1); t <= n; ++t) {
        Vec2 p = a + (b - a) * (float(t) / float(n));
        // At a bend the section follows the mean of the two directions.
        Vec2 along = Normalized(b - a);
        if (t == n && k + 2 < pts.size()) along = Normalized(along + Normalized(pts[k + 2] - b));
        if (t == 0 && k > 0) along = Normalized(along + Normalized(a - pts[k - 1]));
        Vec2 side(along.y, -along.x);
        add(p - side * (shape.width * 0.5f));
        add(p + side * (shape.width * 0.5f));
        ++sheet.rows;
      }
    }
    rowsPerPiece = std::max(1, int(pieceLength / step));
  } else {
    // A grid over the rectangle, turned with it.
    int nx = std::max(1, int(std::ceil(shape.size.x / step))), nz = std::max(1, int(std::ceil(shape.size.y / step)));
    float yaw = shape.yaw * kDeg2Rad;
    // The rectangle's own axes on the ground, matching the turn in Weight: at yaw 90 its x runs
    // along -z and its z along +x.
    Vec2 ax(std::cos(yaw), -std::sin(yaw)), az(std::sin(yaw), std::cos(yaw));
    sheet.columns = nx + 1;
    for (int r = 0; r <= nz; ++r) {
      for (int c = 0; c <= nx; ++c) {
        Vec2 local((float(c) / float(nx) - 0.5f) * shape.size.x, (float(r) / float(nz) - 0.5f) * shape.size.y);
        add(shape.center + ax * local.x + az * local.y);
      }
      ++sheet.rows;
    }
    rowsPerPiece = std::max(1, int(pieceLength / (shape.size.y / float(nz))));
  }
  if (offGrid) return {};
  return Stitch(sheet, rowsPerPiece);
}

}  // namespace engine
