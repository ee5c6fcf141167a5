/*
 * Turns a terrain's fields into ground: reads and writes its shapes as JSON, draws it as child
 * objects, supplies a collision mesh and answers height queries. Heights builds the height grid at
 * first use, and drawing, collision and queries share it, so they agree. Awake makes the drawn
 * pieces once. InWorld gathers the terrains in use, and GroundHeight asks such a list for the
 * ground under a point.
 */
#include "engine/terrain/Terrain.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>

namespace engine {

namespace {
// How far painted shapes lie above the ground: enough for the depth test at a hundred metres.
constexpr float kPaintLift = 0.03f;
}  // namespace

// A ground shape as a scene file writes it: {"kind": "flat" | "line" | "hill", ...} with the
// keys of GroundShape.
template <>
struct FieldCodec<GroundShape> : PlainCodec<FieldCodec<GroundShape>, GroundShape> {
  static const char* Name() { return "ground shape"; }
  // Starts from a default shape, so a key left out keeps its default. On failure err says why, and
  // v may be left half filled.
  static bool ReadPlain(const nlohmann::json& j, GroundShape& v, std::string& err) {
    if (!j.is_object()) return err = "expected {\"kind\": \"flat\", \"line\" or \"hill\", ...}", false;
    v = GroundShape{};
    auto kind = j.find("kind");
    if (kind == j.end() || !kind->is_string()) return err = "expected \"kind\": \"flat\", \"line\" or \"hill\"", false;
    if (*kind == "flat") v.kind = GroundShape::Kind::Flat;
    else if (*kind == "line") v.kind = GroundShape::Kind::Line;
    else if (*kind == "hill") v.kind = GroundShape::Kind::Hill;
    else return err = "kind: expected \"flat\", \"line\" or \"hill\"", false;
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& key = it.key();
      // Keys that begin with "//" are notes in the scene file and are skipped; other unknown keys
      // are refused below, so a misspelt one is reported.
      if (key == "kind" || key.rfind("//", 0) == 0) continue;
      bool ok = true;
      if (key == "center") ok = FieldCodec<Vec2>::ReadPlain(*it, v.center, err);
      else if (key == "size") ok = FieldCodec<Vec2>::ReadPlain(*it, v.size, err);
      else if (key == "yaw") ok = FieldCodec<float>::ReadPlain(*it, v.yaw, err);
      else if (key == "points") ok = FieldCodec<std::vector<Vec2>>::ReadPlain(*it, v.points, err);
      else if (key == "width") ok = FieldCodec<float>::ReadPlain(*it, v.width, err);
      else if (key == "radius") ok = FieldCodec<float>::ReadPlain(*it, v.radius, err);
      else if (key == "height") ok = FieldCodec<float>::ReadPlain(*it, v.height, err);
      else if (key == "blend") ok = FieldCodec<float>::ReadPlain(*it, v.blend, err);
      else if (key == "paint") ok = FieldCodec<Color>::ReadPlain(*it, v.paint, err);
      else if (key == "pattern") ok = FieldCodec<std::string>::ReadPlain(*it, v.pattern, err);
      else return err = "unknown key \"" + key + "\" (center, size, yaw, points, width, radius, height, blend, paint, pattern)", false;
      if (!ok) return err = key + ": " + err, false;
    }
    if (v.kind == GroundShape::Kind::Line && v.points.empty()) return err = "a line needs \"points\"", false;
    if (v.blend < 0 || v.width < 0 || v.radius < 0) return err = "blend, width and radius cannot be negative", false;
    return true;
  }
  // Writes just the keys the kind uses, plus the paint when there is some. Values the kind
  // ignores, such as a radius given for a flat, are therefore lost when a shape is read and
  // written again.
  static nlohmann::json Write(const GroundShape& v) {
    // In the order of GroundShape::Kind, whose value is the index.
    const char* kinds[] = {"flat", "line", "hill"};
    nlohmann::json out = {{"kind", kinds[int(v.kind)]}, {"height", v.height}};
    if (v.kind == GroundShape::Kind::Line) {
      out["points"] = FieldCodec<std::vector<Vec2>>::Write(v.points);
      out["width"] = v.width;
    } else {
      out["center"] = FieldCodec<Vec2>::Write(v.center);
    }
    if (v.kind == GroundShape::Kind::Flat) {
      out["size"] = FieldCodec<Vec2>::Write(v.size);
      out["yaw"] = v.yaw;
    }
    if (v.kind == GroundShape::Kind::Hill) out["radius"] = v.radius;
    else out["blend"] = v.blend;
    if (v.Painted()) {
      out["paint"] = FieldCodec<Color>::Write(v.paint);
      out["pattern"] = v.pattern;
    }
    return out;
  }
};

void Terrain::Bind(TypeBuilder<Terrain>& t) {
  t.Field("size", &Terrain::size)
      .Field("cellSize", &Terrain::cellSize)
      .Field("roughness", &Terrain::roughness)
      .Field("featureSize", &Terrain::featureSize)
      .Field("seed", &Terrain::seed)
      .Field("edgeHeight", &Terrain::edgeHeight)
      .Field("edgeWidth", &Terrain::edgeWidth)
      .Field("shapes", &Terrain::shapes)
      .Field("color", &Terrain::color)
      .Field("pattern", &Terrain::pattern)
      .Field("patternScale", &Terrain::patternScale)
      .Field("pieceCells", &Terrain::pieceCells);
}

// Copies the fields into a grid at the first call and keeps it, so a field changed afterwards does
// not alter the grid already built. Awake, Shape and HeightAt may each be the first to call.
const Heightfield& Terrain::Heights() const {
  if (!field) {
    HeightfieldSettings s;
    s.size = size;
    s.cellSize = cellSize;
    s.roughness = roughness;
    s.featureSize = featureSize;
    s.seed = seed;
    s.edgeHeight = edgeHeight;
    s.edgeWidth = edgeWidth;
    s.shapes = shapes;
    field = std::make_unique<Heightfield>(std::move(s));
  }
  return *field;
}

// Collision uses one mesh of the whole grid, not the drawn pieces, built at the first call and
// shared by later ones.
ColliderShape Terrain::Shape() const {
  if (!wholeMesh) {
    const Heightfield& h = Heights();
    wholeMesh = h.BuildMesh(0, 0, h.CellsX(), h.CellsZ());
  }
  ColliderShape s;
  s.kind = ColliderShape::Kind::Mesh;
  s.mesh = wholeMesh.get();
  s.sharedMesh = wholeMesh;
  return s;
}

void Terrain::Awake() {
  if (piecesMade) return;
  piecesMade = true;
  GameObject& self = GetGameObject();
  const Transform& t = GetTransform();
  // Height queries take just the position into account; the tolerances let rounding errors pass
  // without a warning.
  if (Distance(t.LossyScale(), Vec3(1)) > 1e-4f || AngleBetween(t.Rotation(), IdentityQuat()) > 0.01f) {
    Log::Once(LogLevel::Warning, "terrain-placement:" + self.Name(),
              "terrain \"" + self.Name() + "\": its rotation and scale are not applied (keep them at 0 and 1)");
  }
  if (!MeshRenderer::KnownPattern(pattern)) {
    Log::Once(LogLevel::Warning, "terrain-pattern:" + self.Name(),
              "terrain \"" + self.Name() + "\": unknown pattern \"" + pattern + "\"");
  }
  const Heightfield& h = Heights();
  // At least 1, or the loops below would never advance.
  const int step = std::max(pieceCells, 1);
  auto addPiece = [&](std::shared_ptr<PrimitiveMesh> mesh, const Color& colour, const std::string& look) {
    GameObject* piece = GetWorld().CreateObject("TerrainPiece");
    piece->SetLayer(self.GetLayer());
    piece->SetStatic(true);
    piece->transform.SetParent(&self.transform, false);
    auto* renderer = piece->AddComponent<MeshRenderer>();
    renderer->sharedMesh = std::move(mesh);
    renderer->color = colour;
    // A shape's paint alpha decides whether it is painted, not how strongly, so pieces get full
    // alpha.
    renderer->color.a = 1;
    renderer->pattern = look;
    renderer->patternScale = patternScale;
  };
  for (int j = 0; j < h.CellsZ(); j += step) {
    for (int i = 0; i < h.CellsX(); i += step) {
      // With 100 cells a side and a step of 32, pieces start at 0, 32, 64 and 96, and BuildMesh
      // trims the last to 4 cells.
      if (auto mesh = h.BuildMesh(i, j, i + step, j + step)) addPiece(std::move(mesh), color, pattern);
    }
  }
  // Painted shapes lie on top, a little above the ground, in pieces about as long as the
  // terrain's.
  const float pieceLength = float(step) * std::min(h.CellSize().x, h.CellSize().y);
  for (const GroundShape& shape : shapes) {
    for (auto& mesh : h.BuildPaint(shape, kPaintLift, pieceLength)) addPiece(std::move(mesh), shape.paint, shape.pattern);
  }
}

// Moves the world point into the terrain's own coordinates and the height back; worldY is
// untouched on a miss.
bool Terrain::HeightAt(float x, float z, float& worldY) const {
  Vec3 origin = GetTransform().Position();
  float local = 0;
  if (!Heights().HeightAt(x - origin.x, z - origin.z, local)) return false;
  worldY = origin.y + local;
  return true;
}

std::vector<const Terrain*> Terrain::InWorld(World& world) {
  std::vector<const Terrain*> out;
  for (GameObject* obj : world.AllObjects()) {
    // Objects that are inactive or about to be destroyed do not count as ground, nor do disabled
    // terrains.
    if (!obj->ActiveInHierarchy() || obj->IsDestroyPending()) continue;
    for (Terrain* terrain : obj->GetComponents<Terrain>()) {
      if (terrain->Enabled()) out.push_back(terrain);
    }
  }
  return out;
}

bool Terrain::GroundHeight(const std::vector<const Terrain*>& terrains, float x, float z, float& worldY) {
  bool found = false;
  for (const Terrain* terrain : terrains) {
    float y = 0;
    if (!terrain->HeightAt(x, z, y)) continue;
    // Where terrains overlap, the highest wins. The first hit replaces whatever worldY held, since
    // a caller may pass in a fallback: with 5 passed in and grounds at 2 and 3, the result is 3.
    if (!found || y > worldY) worldY = y;
    found = true;
  }
  return found;
}

}  // namespace engine
