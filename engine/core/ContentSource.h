#pragma once
// Where a world gets its scenes and prefabs from: the content folder (engine/content/Content.h)
// implements this, so the world knows the loading only through it.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class World;
struct SceneInfo;

class ContentSource {
 public:
  virtual ~ContentSource() = default;
  // Scene names in build order: the index is the build number.
  virtual const std::vector<std::string>& BuildList() const = 0;
  // Builds the scene's objects into `world`, which has opened a batch; false when the scene
  // cannot be used at all (problems are reported by the source).
  virtual bool BuildScene(World& world, std::string_view name, SceneInfo& info) = 0;
  // Builds a copy of a prefab resource inside a batch; null when it cannot be built.
  virtual GameObject* BuildPrefab(World& world, std::string_view path, bool runtimeCopy) = 0;
  virtual bool HasResource(std::string_view path) const = 0;
};

}  // namespace engine
