/*
 * Tracks enabled mesh renderers in a static list of plain pointers, binds their editable fields
 * and checks mesh and pattern names. OnDisable must run before a renderer is destroyed, or the
 * list keeps a dead pointer.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/content/TypeRegistry.h"

#include <algorithm>

namespace engine {

// sharedMesh isn't bound: it is a pointer that code sets at run time.
void MeshRenderer::Bind(TypeBuilder<MeshRenderer>& t) {
  t.Field("mesh", &MeshRenderer::mesh)
      .Field("color", &MeshRenderer::color)
      .Field("pattern", &MeshRenderer::pattern)
      .Field("patternScale", &MeshRenderer::patternScale)
      .Field("emission", &MeshRenderer::emission);
}

namespace {
std::vector<MeshRenderer*>& EnabledRenderers() {
  static std::vector<MeshRenderer*> list;
  return list;
}
}  // namespace

void MeshRenderer::OnEnable() { EnabledRenderers().push_back(this); }

void MeshRenderer::OnDisable() {
  auto& list = EnabledRenderers();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

const std::vector<MeshRenderer*>& MeshRenderer::AllEnabled() { return EnabledRenderers(); }

bool MeshRenderer::KnownPattern(const std::string& name) {
  // The empty name is valid here and means no pattern. The search compares text, case included.
  static const char* const patterns[] = {"", "wood", "tiles", "wallpaper", "grass", "water", "metal", "fabric", "brick", "dirt"};
  return std::find(std::begin(patterns), std::end(patterns), name) != std::end(patterns);
}

bool MeshRenderer::KnownMesh(const std::string& name) {
  // The same seven names that GetPrimitiveMesh builds; a shape added to one must be added to the
  // other.
  return name == "box" || name == "sphere" || name == "capsule" || name == "cylinder" || name == "cone" ||
         name == "plane" || name == "quad";
}

}  // namespace engine
