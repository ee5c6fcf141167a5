/*
 * Builds the primitive shapes as indexed triangle lists and caches them by name. Flat shapes are
 * put together from quads; round ones sweep a profile about the y axis, and the cylinder and cone
 * then add flat caps. A mesh is built on first request and kept until the program ends, so callers
 * may hold the pointer but don't own it. The full and low-detail lookups have separate caches.
 */
#include "engine/render/PrimitiveMesh.h"

#include <map>
#include <memory>

namespace engine {

namespace {

// Adds a quad with corners a, b, c, d (counter-clockwise seen from the side the normal faces).
void AddQuad(PrimitiveMesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n, Vec2 size) {
  // Taken before the insert, so the indices count from this quad's first corner whatever the mesh
  // already holds.
  uint32_t base = uint32_t(m.positions.size());
  m.positions.insert(m.positions.end(), {a, b, c, d});
  m.normals.insert(m.normals.end(), {n, n, n, n});
  m.uvs.insert(m.uvs.end(), {Vec2(0, 0), Vec2(size.x, 0), Vec2(size.x, size.y), Vec2(0, size.y)});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Winding: for every triangle (a, b, c), cross(b - a, c - a) points along the outward normal.
PrimitiveMesh MakeBox() {
  // Faces share no corners, since each needs its own normal: 6 quads give 24 vertices and 36
  // indices.
  PrimitiveMesh m;
  const float h = 0.5f;
  AddQuad(m, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0}, {1, 1});
  AddQuad(m, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-1, 0, 0}, {1, 1});
  AddQuad(m, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0}, {1, 1});
  AddQuad(m, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {0, -1, 0}, {1, 1});
  AddQuad(m, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, {0, 0, 1}, {1, 1});
  AddQuad(m, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1}, {1, 1});
  return m;
}

PrimitiveMesh MakePlane() {
  PrimitiveMesh m;
  AddQuad(m, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {0, 1, 0}, {1, 1});
  return m;
}

PrimitiveMesh MakeQuad() {
  PrimitiveMesh m;
  AddQuad(m, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0, -1}, {1, 1});
  return m;
}

// A surface of revolution about y: rings of (radius, y) from bottom to top.
PrimitiveMesh MakeRevolution(const std::vector<Vec2>& profile, const std::vector<Vec2>& profileNormals,
                             int segments) {
  PrimitiveMesh m;
  int rings = int(profile.size());
  for (int r = 0; r < rings; ++r) {
    // Runs one past the last segment: the seam has two vertices in the same place, one with u at
    // its start and one at its end. With 24 segments a ring has 25 vertices.
    for (int s = 0; s <= segments; ++s) {
      float a = 2.0f * kPi * float(s) / float(segments);
      float c = std::cos(a), sn = std::sin(a);
      m.positions.push_back({profile[r].x * sn, profile[r].y, profile[r].x * c});
      m.normals.push_back(Normalized(Vec3(profileNormals[r].x * sn, profileNormals[r].y, profileNormals[r].x * c)));
      // u is the arc length at radius 0.5, from 0 to about 3.14 round the ring, and v is the
      // height, so a pattern keeps its proportions on a side of that radius.
      m.uvs.push_back({float(s) / float(segments) * 2.0f * kPi * 0.5f, profile[r].y});
    }
  }
  uint32_t stride = uint32_t(segments + 1);
  for (int r = 0; r + 1 < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      // a and b lie on the lower ring, c and d above them. The order a, d, c and a, b, d makes
      // both triangles face outward, provided the profile runs from bottom to top.
      uint32_t a = r * stride + s, b = a + 1, c = a + stride, d = c + 1;
      m.indices.insert(m.indices.end(), {a, d, c, a, b, d});
    }
  }
  return m;
}

PrimitiveMesh MakeSphere(float radius, float halfStraight, int rings, int segments) {
  // Also the capsule: two hemispheres `halfStraight` above and below the centre.
  std::vector<Vec2> profile, normals;
  // `rings` must be even for a capsule, so that i == rings / 2 falls on the equator: with 16, i =
  // 8 gives t = 0.5 and phi = 0.
  for (int i = 0; i <= rings; ++i) {
    float t = float(i) / float(rings);
    float phi = -kPi / 2 + kPi * t;
    // Lowers the bottom half and raises the top half. With radius and halfStraight both 0.5, the
    // capsule runs from y = -1 to y = 1.
    float offset = halfStraight > 0 ? (i <= rings / 2 ? -halfStraight : halfStraight) : 0.0f;
    if (halfStraight > 0 && i == rings / 2) {
      // The equator twice: the straight part between the two caps.
      profile.push_back({radius * std::cos(phi), radius * std::sin(phi) - halfStraight});
      // The lower equator ring goes in first, at y = -0.5, and the shared push below adds the
      // upper one at 0.5. That keeps the bottom-to-top order, and gives 18 rings where a sphere
      // has 17.
      normals.push_back({std::cos(phi), std::sin(phi)});
      offset = halfStraight;
    }
    profile.push_back({radius * std::cos(phi), radius * std::sin(phi) + offset});
    normals.push_back({std::cos(phi), std::sin(phi)});
  }
  return MakeRevolution(profile, normals, segments);
}

PrimitiveMesh MakeCylinder(int segments) {
  // The side's normals are level, so the caps can't reuse its rim and add their own vertices with
  // vertical normals.
  PrimitiveMesh m = MakeRevolution({{0.5f, -1.0f}, {0.5f, 1.0f}}, {{1, 0}, {1, 0}}, segments);
  // Caps.
  for (int side = 0; side < 2; ++side) {
    float y = side == 0 ? -1.0f : 1.0f;
    Vec3 n(0, side == 0 ? -1.0f : 1.0f, 0);
    // The centre's index; the rim vertices follow directly, so rim point s is centre + 1 + s.
    uint32_t centre = uint32_t(m.positions.size());
    m.positions.push_back({0, y, 0});
    m.normals.push_back(n);
    m.uvs.push_back({0, 0});
    for (int s = 0; s <= segments; ++s) {
      float a = 2.0f * kPi * float(s) / float(segments);
      m.positions.push_back({0.5f * std::sin(a), y, 0.5f * std::cos(a)});
      m.normals.push_back(n);
      m.uvs.push_back({0.5f * std::sin(a), 0.5f * std::cos(a)});
    }
    for (int s = 0; s < segments; ++s) {
      uint32_t a = centre + 1 + s, b = a + 1;
      // Rim points run counter-clockwise seen from above, so the bottom cap swaps a and b to face
      // down.
      if (side == 0) m.indices.insert(m.indices.end(), {centre, b, a});
      else m.indices.insert(m.indices.end(), {centre, a, b});
    }
  }
  return m;
}

// Radius 0.5 at y = -1 narrowing to a point at y = 1 (the cylinder's size), with a base.
PrimitiveMesh MakeCone(int segments) {
  // The side's normal leans up by the slope: across 0.5, up 2.
  Vec2 slope = Normalized(Vec2(2.0f, 0.5f));
  // The side climbs along (-0.5, 2), and (2, 0.5) is at right angles to it: -1 + 1 = 0. The tip
  // stays a whole ring of vertices at one point, each with the normal of its own direction.
  PrimitiveMesh m = MakeRevolution({{0.5f, -1.0f}, {0.0f, 1.0f}}, {slope, slope}, segments);
  uint32_t centre = uint32_t(m.positions.size());
  m.positions.push_back({0, -1, 0});
  m.normals.push_back({0, -1, 0});
  m.uvs.push_back({0, 0});
  for (int s = 0; s <= segments; ++s) {
    float a = 2.0f * kPi * float(s) / float(segments);
    m.positions.push_back({0.5f * std::sin(a), -1, 0.5f * std::cos(a)});
    m.normals.push_back({0, -1, 0});
    m.uvs.push_back({0.5f * std::sin(a), 0.5f * std::cos(a)});
  }
  for (int s = 0; s < segments; ++s) {
    uint32_t a = centre + 1 + s, b = a + 1;
    // Wound like the cylinder's bottom cap, to face down.
    m.indices.insert(m.indices.end(), {centre, b, a});
  }
  return m;
}

}  // namespace

const PrimitiveMesh* GetPrimitiveMesh(const std::string& name) {
  // Each mesh has its own heap allocation, so pointers already handed out stay valid as the map
  // grows. An unknown name returns null and isn't stored.
  static std::map<std::string, std::unique_ptr<PrimitiveMesh>> meshes;
  if (auto it = meshes.find(name); it != meshes.end()) return it->second.get();
  PrimitiveMesh m;
  if (name == "box") m = MakeBox();
  else if (name == "plane") m = MakePlane();
  else if (name == "quad") m = MakeQuad();
  else if (name == "sphere") m = MakeSphere(0.5f, 0.0f, 16, 24);
  else if (name == "capsule") m = MakeSphere(0.5f, 0.5f, 16, 24);
  else if (name == "cylinder") m = MakeCylinder(24);
  else if (name == "cone") m = MakeCone(24);
  else return nullptr;
  auto owned = std::make_unique<PrimitiveMesh>(std::move(m));
  // Taken before the move, which leaves `owned` empty.
  const PrimitiveMesh* raw = owned.get();
  meshes[name] = std::move(owned);
  return raw;
}

const PrimitiveMesh* GetPrimitiveMeshLowDetail(const std::string& name) {
  // A cache of its own, because the same name stands for a coarser mesh here: a sphere has 9 × 13
  // = 117 vertices instead of 17 × 25 = 425.
  static std::map<std::string, std::unique_ptr<PrimitiveMesh>> meshes;
  if (auto it = meshes.find(name); it != meshes.end()) return it->second.get();
  PrimitiveMesh m;
  // Only round shapes get coarser. Other names go to GetPrimitiveMesh, so "box" gives the same
  // pointer from both lookups and an unknown name gives null.
  if (name == "sphere") m = MakeSphere(0.5f, 0.0f, 8, 12);
  else if (name == "capsule") m = MakeSphere(0.5f, 0.5f, 8, 12);
  else if (name == "cylinder") m = MakeCylinder(12);
  else if (name == "cone") m = MakeCone(12);
  else return GetPrimitiveMesh(name);
  auto owned = std::make_unique<PrimitiveMesh>(std::move(m));
  const PrimitiveMesh* raw = owned.get();
  meshes[name] = std::move(owned);
  return raw;
}

}  // namespace engine
