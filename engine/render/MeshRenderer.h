#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

template <class T>
class TypeBuilder;
struct PrimitiveMesh;

// Draws one of the primitive meshes, scaled by the object's transform, in a colour with an
// optional procedural pattern. Switching it off hides the object; its colliders stay.
class MeshRenderer : public Component {
 public:
  // "box", "sphere", "capsule", "cylinder", "cone", "plane" (1×1 in x/z, facing +y), "quad"
  // (1×1 in x/y, facing -z).
  std::string mesh = "box";
  // A mesh built by code (a terrain piece), drawn instead of `mesh` when set. Its vertices are
  // in the object's local space; the renderer keeps a copy on the GPU while the mesh lives.
  std::shared_ptr<const PrimitiveMesh> sharedMesh;
  Color color{0.8f, 0.8f, 0.8f, 1};
  // "", "wood", "tiles", "wallpaper", "grass", "water", "metal", "fabric", "brick", "dirt"
  std::string pattern;
  float patternScale = 1.0f;   // pattern repeats per metre
  Color emission{0, 0, 0, 1};  // light the surface gives off itself (lamps, screens)

  static void Bind(TypeBuilder<MeshRenderer>& t);
  static bool KnownMesh(const std::string& name);
  static bool KnownPattern(const std::string& name);

  void OnEnable() override;
  void OnDisable() override;
  // Enabled renderers of every world (the renderer keeps to its own world's).
  static const std::vector<MeshRenderer*>& AllEnabled();
};

}  // namespace engine
