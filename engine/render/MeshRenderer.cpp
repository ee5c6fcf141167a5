#include "engine/render/MeshRenderer.h"

#include "engine/content/TypeRegistry.h"

namespace engine {

void MeshRenderer::Bind(TypeBuilder<MeshRenderer>& t) {
  t.Field("mesh", &MeshRenderer::mesh)
      .Field("color", &MeshRenderer::color)
      .Field("pattern", &MeshRenderer::pattern)
      .Field("patternScale", &MeshRenderer::patternScale)
      .Field("emission", &MeshRenderer::emission);
}

bool MeshRenderer::KnownMesh(const std::string& name) {
  return name == "box" || name == "sphere" || name == "capsule" || name == "cylinder" ||
         name == "plane" || name == "quad";
}

}  // namespace engine
