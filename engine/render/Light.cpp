#include "engine/render/Light.h"

#include "engine/content/TypeRegistry.h"

namespace engine {

void Light::Bind(TypeBuilder<Light>& t) {
  t.Field("kind", &Light::kind)
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("range", &Light::range)
      .Field("spotAngle", &Light::spotAngle);
}

void TextMesh::Bind(TypeBuilder<TextMesh>& t) {
  t.Field("text", &TextMesh::text)
      .Field("color", &TextMesh::color)
      .Field("characterSize", &TextMesh::characterSize)
      .Field("alignment", &TextMesh::alignment);
}

}  // namespace engine
