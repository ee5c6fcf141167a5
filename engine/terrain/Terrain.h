#pragma once
// Uneven ground a level stands on: a heightfield (see Heightfield.h) that is its own collider
// (rays, characters and bodies meet it like any static mesh; the navmesh bake walks it) and
// that draws itself in pieces, so the pieces out of view are skipped and each takes the lamps
// near it. In a scene file:
//
//   {"name": "Ground", "static": true, "components": [{"type": "Terrain",
//     "size": [200, 160], "cellSize": 1.5, "roughness": 0.4, "featureSize": 24, "seed": 3,
//     "edgeHeight": 8, "edgeWidth": 30, "color": "#22331e", "pattern": "grass",
//     "shapes": [
//       {"kind": "flat", "center": [0, -20], "size": [24, 18], "height": 0, "blend": 4},
//       {"kind": "line", "points": [[-90, 40], [90, 35]], "width": 9, "height": -3, "blend": 3,
//        "paint": "#2a2119", "pattern": "dirt"},
//       {"kind": "hill", "center": [60, -50], "radius": 25, "height": 6}]}]}
//
// Shapes are in the terrain's coordinates (x, z from its position); heights are above its
// position. The terrain is built once from its fields, when first needed (the scene load);
// its object's rotation and scale are not applied, keep them at 0 and 1.
#include "engine/physics/Collider.h"
#include "engine/terrain/Heightfield.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;

class Terrain : public Collider {
 public:
  Vec2 size{100, 100};
  float cellSize = 1.0f;
  float roughness = 0.3f;
  float featureSize = 20.0f;
  int seed = 1;
  float edgeHeight = 0.0f;
  float edgeWidth = 20.0f;
  std::vector<GroundShape> shapes;
  // How it is drawn, as a MeshRenderer's fields; painted shapes override them on their cells.
  Color color{0.16f, 0.22f, 0.13f, 1};
  std::string pattern = "grass";
  float patternScale = 1.0f;
  int pieceCells = 16;  // cells along each side of one drawn piece

  static void Bind(TypeBuilder<Terrain>& t);

  ColliderShape Shape() const override;
  // Makes the drawn pieces (children named "TerrainPiece").
  void Awake() override;

  // The heightfield, built from the fields on first use.
  const Heightfield& Heights() const;
  // The ground's height under the world point (x, z), if this terrain reaches there.
  bool HeightAt(float x, float z, float& worldY) const;

  // The world's active, enabled terrains.
  static std::vector<const Terrain*> InWorld(World& world);
  // The highest ground of `terrains` under (x, z); false when none reaches there.
  static bool GroundHeight(const std::vector<const Terrain*>& terrains, float x, float z, float& worldY);

 private:
  mutable std::unique_ptr<Heightfield> field;
  mutable std::shared_ptr<const PrimitiveMesh> wholeMesh;
  bool piecesMade = false;
};

}  // namespace engine
