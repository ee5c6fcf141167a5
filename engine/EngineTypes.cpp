#include "engine/EngineTypes.h"

#include "engine/content/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

void RegisterEngineTypes() {
  TypeRegistry& r = Types();
  // Drawing
  r.Add<Camera>("Camera");
  r.Add<MeshRenderer>("MeshRenderer");
  r.Add<Light>("Light");
  r.Add<TextMesh>("TextMesh");
}

}  // namespace engine
