#pragma once
#include "engine/content/ContentError.h"
#include "engine/core/ContentSource.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class LoadContext;
class Transform;
class World;
struct SceneInfo;

// The content folder: the build list, scenes, prefab resources, sound recipes, texts.
//
//   buildlist.json              ["loading", "MainMenu", ...]   index = build number
//   scenes/<name>.json          {"settings": {...}, "objects": [object, ...]}
//   resources/<path>.json       one object (a prefab), e.g. resources/UI/infobox.json
//
// An object: {"name", "tag", "layer", "active", "static", "position", "rotation" (Euler
// degrees), "scale" (number or [x,y,z]), "prefab" (a resource path to copy), "components"
// ([{"type": "BoxCollider", ...fields}]), "children" ([object, ...])}; keys starting with "//"
// are comments. In a copy of a prefab, a component entry whose type the prefab's root already
// has changes that component, and a child entry named like one of the prefab's children
// changes that child; anything else is added.
class Content : public ContentSource {
 public:
  explicit Content(std::filesystem::path root);

  const std::filesystem::path& Root() const { return root; }
  const std::vector<std::string>& BuildList() const override { return buildList; }
  int BuildIndexOf(std::string_view sceneName) const;
  bool HasScene(std::string_view name) const;
  // Every scene file, build list order first, then the rest by name.
  std::vector<std::string> SceneNames() const;
  bool HasResource(std::string_view path) const override;
  std::vector<std::string> ResourcePaths() const;

  // Builds the scene's objects into `world` (the world has opened a batch). Problems are
  // logged (and added to the error sink); false if the file cannot be used at all.
  bool BuildScene(World& world, std::string_view name, SceneInfo& info) override;
  // Builds a copy of a prefab (inside a batch); null if it cannot be built.
  GameObject* BuildPrefab(World& world, std::string_view path, bool runtimeCopy = true) override;

  // The parsed JSON of a content file (cached), or null with an error.
  const nlohmann::json* ReadJson(const std::filesystem::path& relative, ContentErrors& errors);

  // While set, every problem found is also appended here (--check-content, tests).
  void SetErrorSink(ContentErrors* sink) { errorSink = sink; }
  // Logs each problem once and adds it to the error sink; modules that read parts of a
  // content file themselves (the navmesh settings, say) report through here.
  void Report(const ContentErrors& errors);
  // The problems of the build list itself.
  const ContentErrors& BuildListErrors() const { return buildListErrors; }

  // Drops cached files (tests that rewrite fixtures).
  void ClearCache() {
    cache.clear();
    resourceExists.clear();
  }
  // Drops one cached file, e.g. "scenes/x.json", so the next read sees it anew.
  void Forget(const std::filesystem::path& relative) {
    cache.erase(relative.generic_string());
    resourceExists.clear();
  }

 private:
  GameObject* BuildObject(const nlohmann::json& desc, Transform* parent, bool parentStatic,
                          LoadContext& ctx, int depth);
  void ApplyDescription(GameObject& obj, const nlohmann::json& desc, bool isCopy, bool parentStatic,
                 LoadContext& ctx, int depth);
  GameObject* BuildPrefabTree(std::string_view path, Transform* parent, bool parentStatic,
                              LoadContext& ctx, int depth);

  std::filesystem::path root;
  std::vector<std::string> buildList;
  ContentErrors buildListErrors;
  std::map<std::string, std::shared_ptr<nlohmann::json>, std::less<>> cache;
  std::map<std::string, bool, std::less<>> failedFiles;
  ContentErrors* errorSink = nullptr;
  mutable std::map<std::string, bool, std::less<>> resourceExists;  // asked before every Start
};

}  // namespace engine
