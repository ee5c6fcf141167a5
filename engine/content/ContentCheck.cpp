/*
 * Loads the scenes and builds the resources in a real world and gathers what goes wrong. Load
 * errors arrive through the content's error sink, while CheckLookups adds unmet needs to the same
 * list straight after a scene loads, when the world holds that scene's objects. Duplicates are
 * taken out at the end.
 */
#include "engine/content/ContentCheck.h"

#include "engine/content/Content.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/World.h"

#include <algorithm>
#include <set>

namespace engine {

namespace {

bool AnyObjectTagged(const World& world, const std::string& tag) {
  for (GameObject* o : world.AllObjects()) {
    if (o->CompareTag(tag)) return true;
  }
  return false;
}

// Objects may be switched off while the scene loads and on later, so the check asks only
// that they exist.
void CheckLookups(World& world, const std::string& sceneName, ContentErrors& problems) {
  // The caller has already made sure that the world has content.
  Content& content = *world.GetContent();
  std::string file = "scenes/" + sceneName + ".json";
  for (GameObject* obj : world.AllObjects()) {
    for (auto& c : obj->Components()) {
      const TypeInfo* type = c->Type();
      if (!type) continue;
      for (const LookupInfo& l : type->lookups) {
        if (!l.AppliesIn(sceneName)) continue;
        switch (l.kind) {
          case LookupInfo::Kind::Object:
            // A missing object and one that lacks the wanted component are told apart, so the
            // message says which of the two to mend.
            if (GameObject* found = world.FindIncludingInactive(l.name); !found) {
              problems.push_back({file, obj->Name(), type->name, "needs an object named \"" + l.name + "\""});
            } else if (!l.Fits(*found)) {
              problems.push_back({file, obj->Name(), type->name,
                                  "needs \"" + l.name + "\" to have a " + ComponentTypeName(l.component)});
            }
            break;
          case LookupInfo::Kind::Tag:
            if (!AnyObjectTagged(world, l.name)) {
              problems.push_back({file, obj->Name(), type->name, "needs an object tagged \"" + l.name + "\""});
            }
            break;
          case LookupInfo::Kind::Resource:
            if (!content.HasResource(l.name)) {
              problems.push_back({file, obj->Name(), type->name, "needs the resource \"" + l.name + "\""});
            }
            break;
        }
      }
    }
  }
}

}  // namespace

ContentErrors CheckContent(World& world) {
  Content* content = world.GetContent();
  if (!content) return {{"", "", "", "no content is loaded"}};
  // A copy, because the build list was read before a sink could be set.
  ContentErrors problems = content->BuildListErrors();
  content->SetErrorSink(&problems);
  for (const std::string& scene : content->SceneNames()) {
    // Catches build list names without a file, which SceneNames passes on unchecked.
    if (!content->HasScene(scene)) {
      problems.push_back({"buildlist.json", "", scene, "no scene file scenes/" + scene + ".json"});
      continue;
    }
    world.LoadSceneNow(scene);
    CheckLookups(world, scene, problems);
  }
  // Every resource must build too, also those no scene names (they are made at run time).
  for (const std::string& path : content->ResourcePaths()) {
    if (GameObject* obj = world.Instantiate(path)) world.Destroy(obj);
    world.EndFrame();
  }
  // The sink points at a local list, so it must be cleared before this function returns.
  content->SetErrorSink(nullptr);
  // The same problem reached twice (a prefab used by several scenes) is kept once.
  ContentErrors unique;
  // The text is taken before the problem is moved, and the first of equal problems keeps its place
  // in the order.
  std::set<std::string> seen;
  for (ContentError& p : problems) {
    if (seen.insert(p.ToString()).second) unique.push_back(std::move(p));
  }
  return unique;
}

}  // namespace engine
