/*
 * Turns the JSON files of the content folder into game objects. A scene or prefab build reads its
 * file through a cache of parsed documents, then BuildObject, BuildPrefabTree and ApplyDescription
 * call one another down the tree, creating objects and laying the descriptions over them. A
 * LoadContext travels along with the current file, object path and key, so an error can name its
 * place; it also gathers the created objects for the Resolve call that follows the last of them.
 * Mistakes in the content go into an error list and the build carries on past them where it can;
 * Report then logs the list.
 */
#include "engine/content/Content.h"

#include "engine/content/LoadContext.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Counts prefab files entered inside one another, not plain children. BuildPrefabTree accepts
// depths 0 to 16 and refuses 17, which is how a prefab that keeps naming itself is stopped.
constexpr int kMaxPrefabDepth = 16;
// Objects inside objects, prefab copies included. The game's deepest is about six; each level
// costs stack in loading and in every walk of the tree.
constexpr int kMaxObjectDepth = 64;

bool IsComment(const std::string& key) { return key.rfind("//", 0) == 0; }

// The name for a prefab whose file gives none: "UI/infobox" gives "infobox", and a path without a
// slash comes back whole.
std::string LastPathPart(std::string_view path) {
  size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Resource paths are relative, '/'-separated names without "..", so content files can never
// reach outside the content folder.
bool SafeRelativePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
  size_t start = 0;
  // The bound includes path.size() so that a trailing slash is caught: for "UI/" start becomes 3,
  // equal to the size, and the empty part found there is refused. "UI//infobox" fails on its empty
  // middle part in the same way.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    std::string_view part = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return true;
}

// A name too long for the file system (a script's "load" of 4,000 letters) is no file, not an
// exception.
bool IsFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

}  // namespace

// An unusable build list does not stop construction. Its problems stay in buildListErrors for the
// content check to pick up and are not logged here; buildList keeps whatever names could be read.
Content::Content(fs::path rootDir) : root(std::move(rootDir)) {
  const nlohmann::json* list = ReadJson("buildlist.json", buildListErrors);
  if (!list) return;
  if (!list->is_array()) {
    buildListErrors.push_back({"buildlist.json", "", "", "expected a list of scene names"});
    return;
  }
  for (size_t i = 0; i < list->size(); ++i) {
    const auto& item = (*list)[i];
    if (!item.is_string()) {
      buildListErrors.push_back({"buildlist.json", "", std::to_string(i), "expected a scene name"});
      continue;
    }
    // A skipped entry leaves no gap, so the build number counts the names kept: ["a", 5, "b"] puts
    // "b" at 1, while the error for the 5 gives its position in the file, also 1.
    buildList.push_back(item.get<std::string>());
  }
}

// A name listed twice gives its first position. -1 means the name is not in the build list; its
// scene file may still exist.
int Content::BuildIndexOf(std::string_view sceneName) const {
  for (size_t i = 0; i < buildList.size(); ++i) {
    if (buildList[i] == sceneName) return int(i);
  }
  return -1;
}

bool Content::HasScene(std::string_view name) const {
  return SafeRelativePath(name) && IsFile(root / "scenes" / (std::string(name) + ".json"));
}

// Build list names are returned even when they have no file, so a caller that goes on to load them
// asks HasScene first. The set puts the remaining files in name order, since a directory is listed
// in no fixed order.
std::vector<std::string> Content::SceneNames() const {
  std::vector<std::string> names = buildList;
  std::set<std::string> rest;
  std::error_code ec;
  for (auto& entry : fs::directory_iterator(root / "scenes", ec)) {
    if (entry.path().extension() != ".json") continue;
    std::string name = entry.path().stem().string();
    if (std::find(names.begin(), names.end(), name) == names.end()) rest.insert(name);
  }
  names.insert(names.end(), rest.begin(), rest.end());
  return names;
}

// Remembers "no" as well as "yes", so a file added after the first question is not noticed until
// ClearCache or Forget empties the answers.
bool Content::HasResource(std::string_view path) const {
  if (auto it = resourceExists.find(path); it != resourceExists.end()) return it->second;
  bool exists = SafeRelativePath(path) && IsFile(root / "resources" / (std::string(path) + ".json"));
  resourceExists.emplace(std::string(path), exists);
  return exists;
}

std::vector<std::string> Content::ResourcePaths() const {
  std::vector<std::string> out;
  std::error_code ec;
  fs::path base = root / "resources";
  // A missing resources folder sets ec, which ends the loop before its first pass and gives an
  // empty list.
  for (auto it = fs::recursive_directory_iterator(base, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".json") continue;
    fs::path rel = fs::relative(it->path(), base);
    rel.replace_extension();
    // The form the other methods take: no extension and '/' on every platform, so
    // resources/UI/infobox.json becomes "UI/infobox".
    out.push_back(rel.generic_string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The cache owns the result, and callers must not keep the pointer past ClearCache or a Forget of
// that file. Reading further files does not move it, which matters because a prefab is read while
// the description that names it is still being walked.
const nlohmann::json* Content::ReadJson(const fs::path& relative, ContentErrors& errors) {
  std::string key = relative.generic_string();
  if (auto it = cache.find(key); it != cache.end()) return it->second.get();
  std::ifstream in(root / relative, std::ios::binary);
  if (!in) {
    errors.push_back({key, "", "", "file not found in " + root.string()});
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  auto parsed = std::make_shared<nlohmann::json>();
  std::string problem;
  if (!ParseJsonText(text.str(), *parsed, problem, /*allowComments=*/true)) {
    // Failures are not cached: the next call opens the file again and adds its error again.
    errors.push_back({key, "", "", problem});
    return nullptr;
  }
  cache[key] = parsed;
  return parsed.get();
}

void Content::Report(const ContentErrors& errors) {
  for (const ContentError& e : errors) {
    // The full text is the key for logging once, so a repeated problem is logged a single time but
    // still reaches the sink at each report.
    Log::Once(LogLevel::Error, "content:" + e.ToString(), e.ToString());
    if (errorSink) errorSink->push_back(e);
  }
}

// Returns true once the file is a readable object, even if entries inside it had errors; those are
// reported and the rest of the scene stands. False comes only from a bad name, or a file that is
// missing, unparsable or not an object.
bool Content::BuildScene(World& world, std::string_view name, SceneInfo& info) {
  ContentErrors errors;
  // Filled in before any check, so a failed build also leaves a name, a build number (or -1) and
  // an empty settings object.
  info.name = std::string(name);
  info.buildIndex = BuildIndexOf(name);
  info.settings = nlohmann::json::object();
  std::string file = "scenes/" + std::string(name) + ".json";
  if (!SafeRelativePath(name)) {
    errors.push_back({file, "", "", "not a scene name"});
    Report(errors);
    return false;
  }
  const nlohmann::json* scene = ReadJson(file, errors);
  if (!scene || !scene->is_object()) {
    if (scene) errors.push_back({file, "", "", "expected an object with \"objects\""});
    Report(errors);
    return false;
  }
  LoadContext ctx(world, errors);
  ctx.file = file;
  for (auto it = scene->begin(); it != scene->end(); ++it) {
    const std::string& key = it.key();
    if (IsComment(key)) continue;
    if (key == "settings") {
      if (it->is_object()) {
        info.settings = *it;
      } else {
        ctx.Error(key, "expected an object");
      }
    } else if (key == "objects") {
      if (!it->is_array()) {
        ctx.Error(key, "expected a list of objects");
        continue;
      }
      for (const auto& desc : *it) {
        ctx.object.clear();
        BuildObject(desc, nullptr, false, ctx, 0);
      }
    } else {
      ctx.Error(key, "unknown key");
    }
  }
  ctx.object.clear();
  // Runs after the last object is built, so that an object may refer to one that comes later in
  // the file, and before Report, so that errors added here are reported too.
  ctx.Resolve();
  Report(errors);
  return true;
}

GameObject* Content::BuildPrefab(World& world, std::string_view path, bool runtimeCopy) {
  ContentErrors errors;
  LoadContext ctx(world, errors);
  GameObject* rootObject = BuildPrefabTree(path, nullptr, false, ctx, 0);
  ctx.Resolve();
  Report(errors);
  // The suffix comes after Resolve, which therefore still sees the name given by the files.
  if (rootObject && runtimeCopy) rootObject->SetName(rootObject->Name() + "(Clone)");
  return rootObject;
}

// Builds the file's root object under parent, or returns null with an error added. A bad path or
// too deep a nesting is reported against the file that asked for the prefab; an unreadable file is
// reported under its own name.
GameObject* Content::BuildPrefabTree(std::string_view path, Transform* parent, bool parentStatic,
                                     LoadContext& ctx, int depth) {
  std::string file = "resources/" + std::string(path) + ".json";
  if (!SafeRelativePath(path)) {
    ctx.Error("prefab", "\"" + std::string(path) + "\" is not a resource path");
    return nullptr;
  }
  if (depth > kMaxPrefabDepth) {
    ctx.Error("prefab", "prefabs nested too deep (a prefab that contains itself?)");
    return nullptr;
  }
  const nlohmann::json* desc = ReadJson(file, ctx.errors);
  if (!desc) return nullptr;
  if (!desc->is_object()) {
    ctx.errors.push_back({file, "", "", "expected one object"});
    return nullptr;
  }
  // Errors inside the prefab should name its file and a path from its own root, so the caller's
  // place is put aside and restored below, also when BuildObject returns null.
  std::string savedFile = ctx.file, savedObject = ctx.object;
  ctx.file = file;
  ctx.object.clear();
  GameObject* obj = BuildObject(*desc, parent, parentStatic, ctx, depth + 1);
  // Without this a nameless prefab would keep BuildObject's default, "GameObject". An entry that
  // copies the prefab can still rename it, because its own keys are applied afterwards.
  if (obj && !desc->contains("name")) obj->SetName(LastPathPart(path));
  ctx.file = savedFile;
  ctx.object = savedObject;
  return obj;
}

// Makes one object with everything below it. The depth argument counts prefab files, while
// ctx.objectDepth counts the BuildObject calls now open; an entry that copies a prefab uses two of
// those, one for itself and one for the prefab's root.
GameObject* Content::BuildObject(const nlohmann::json& desc, Transform* parent, bool parentStatic,
                                 LoadContext& ctx, int depth) {
  if (!desc.is_object()) {
    ctx.Error("", "expected an object");
    return nullptr;
  }
  if (ctx.objectDepth >= kMaxObjectDepth) {
    ctx.Error("children", "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    return nullptr;
  }
  struct DepthGuard {
    int& depth;
    explicit DepthGuard(int& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
  } guard(ctx.objectDepth);
  // This name serves the error path and a newly created object. contains must come first, because
  // [] on a const json with a missing key is undefined.
  std::string name = desc.contains("name") && desc["name"].is_string() ? desc["name"].get<std::string>()
                                                                        : "GameObject";
  std::string savedObject = ctx.object;
  ctx.object = savedObject.empty() ? name : savedObject + "/" + name;

  GameObject* obj = nullptr;
  bool isCopy = false;
  if (auto it = desc.find("prefab"); it != desc.end()) {
    if (!it->is_string()) {
      ctx.Error("prefab", "expected a resource path");
    } else {
      obj = BuildPrefabTree(it->get<std::string>(), parent, parentStatic, ctx, depth);
      isCopy = obj != nullptr;
    }
  }
  // Also reached when the prefab could not be built: a plain object takes its place, so the
  // entry's own components and children are still loaded and checked. isCopy is then false and
  // they are all added as new.
  if (!obj) {
    obj = ctx.world.CreateObject(name);
    ctx.created.push_back(obj);
    if (parent) obj->transform.SetParent(parent, false);
    obj->SetStatic(parentStatic);
  }
  // For a copy this lays the entry's keys over what the prefab's file already set, so the entry
  // wins.
  ApplyDescription(*obj, desc, isCopy, parentStatic, ctx, depth);
  ctx.object = savedObject;
  return obj;
}

// Applies one description to an existing object: plain keys first, then components, then children,
// and the active flag last. With isCopy set, entries may change components and children that are
// already there instead of adding new ones.
void Content::ApplyDescription(GameObject& obj, const nlohmann::json& desc, bool isCopy, bool parentStatic,
                        LoadContext& ctx, int depth) {
  std::string err;
  // Keeps two entries of one type apart. If the copy has one BoxCollider and the entry lists two,
  // the first changes the existing one; the second finds it already in this list and adds another.
  std::vector<const Component*> changedByThisEntry;
  const nlohmann::json* activeValue = nullptr;

  for (auto it = desc.begin(); it != desc.end(); ++it) {
    const std::string& key = it.key();
    const nlohmann::json& v = *it;
    if (IsComment(key) || key == "prefab") continue;
    ctx.key = key;
    if (key == "name") {
      if (!v.is_string()) {
        ctx.Error(key, "expected a string");
      } else {
        obj.SetName(v.get<std::string>());
        ctx.created.push_back(&obj);  // a renamed copy is referenced by its new name
      }
    } else if (key == "tag") {
      if (!v.is_string()) ctx.Error(key, "expected a string");
      else obj.SetTag(v.get<std::string>());
    } else if (key == "layer") {
      Layer layer;
      if (!v.is_string() || !LayerFromName(v.get<std::string>(), layer)) {
        ctx.Error(key, "expected a layer name (Default, IgnoreRaycast, UI, Hand, Water, TransparentFX)");
      } else {
        obj.SetLayer(layer);
      }
    } else if (key == "active") {
      if (!v.is_boolean()) ctx.Error(key, "expected true or false");
      else activeValue = &v;
    } else if (key == "static") {
      if (!v.is_boolean()) {
        ctx.Error(key, "expected true or false");
      } else {
        // The whole subtree that exists so far (a prefab copy's children); children added
        // later inherit it unless they say otherwise.
        std::vector<Transform*> stack{&obj.transform};
        while (!stack.empty()) {
          Transform* t = stack.back();
          stack.pop_back();
          t->GetGameObject().SetStatic(v.get<bool>());
          for (Transform* c : t->Children()) stack.push_back(c);
        }
      }
    } else if (key == "position") {
      Vec3 p;
      if (!FieldCodec<Vec3>::ReadPlain(v, p, err)) ctx.Error(key, err);
      else obj.transform.SetLocalPosition(p);
    } else if (key == "rotation") {
      Vec3 e;
      if (!FieldCodec<Vec3>::ReadPlain(v, e, err)) ctx.Error(key, err);
      else obj.transform.SetLocalEulerAngles(e);
    } else if (key == "scale") {
      Vec3 s;
      float uniform = 1.0f;
      // A single number scales all three axes alike: 2 means [2, 2, 2].
      if (v.is_number()) {
        if (JsonToFloat(v, uniform)) obj.transform.SetLocalScale(Vec3(uniform));
        else ctx.Error(key, "expected a number a float holds");
      } else if (!FieldCodec<Vec3>::ReadPlain(v, s, err)) {
        ctx.Error(key, err);
      } else {
        obj.transform.SetLocalScale(s);
      }
    } else if (key == "components" || key == "children") {
      // after the object's own keys, below
    } else {
      ctx.Error(key, "unknown key");
    }
  }
  (void)parentStatic;

  if (auto it = desc.find("components"); it != desc.end()) {
    if (!it->is_array()) {
      ctx.Error("components", "expected a list");
    } else {
      for (size_t i = 0; i < it->size(); ++i) {
        const nlohmann::json& componentDesc = (*it)[i];
        std::string at = "components[" + std::to_string(i) + "]";
        if (!componentDesc.is_object() || !componentDesc.contains("type") || !componentDesc["type"].is_string()) {
          ctx.Error(at, "expected an object with a \"type\"");
          continue;
        }
        std::string typeName = componentDesc["type"].get<std::string>();
        const TypeInfo* type = Types().Find(typeName);
        // A type registered without a create function is reported like an unknown one, as content
        // cannot make it.
        if (!type || !type->create) {
          ctx.Error(at + ".type", "unknown component type \"" + typeName + "\"");
          continue;
        }
        Component* component = nullptr;
        if (isCopy) {
          for (auto& c : obj.Components()) {
            if (c->Type() == type &&
                std::find(changedByThisEntry.begin(), changedByThisEntry.end(), c.get()) == changedByThisEntry.end()) {
              component = c.get();
              break;
            }
          }
        }
        if (!component) {
          auto made = type->create();
          component = obj.AttachComponent(std::move(made), type->cppType);
        }
        changedByThisEntry.push_back(component);
        for (auto f = componentDesc.begin(); f != componentDesc.end(); ++f) {
          const std::string& fieldName = f.key();
          if (fieldName == "type" || IsComment(fieldName)) continue;
          // Set before the field is read, since the reader is handed ctx and the key tells which
          // field it is working on.
          ctx.key = typeName + "." + fieldName;
          if (fieldName == "enabled") {
            if (!f->is_boolean()) ctx.Error(ctx.key, "expected true or false");
            else component->SetEnabled(f->get<bool>());
            continue;
          }
          const FieldInfo* field = type->FindField(fieldName);
          if (!field) {
            ctx.Error(ctx.key, "unknown field of " + typeName);
            continue;
          }
          std::string ferr;
          if (!field->read(*component, *f, ctx, ferr)) ctx.Error(ctx.key, ferr);
        }
      }
    }
  }

  if (auto it = desc.find("children"); it != desc.end()) {
    if (!it->is_array()) {
      ctx.Error("children", "expected a list");
    } else {
      for (const auto& child : *it) {
        // An entry with its own "prefab" is added as a new child even if the name matches, as is
        // one whose name finds no child.
        if (isCopy && child.is_object() && !child.contains("prefab") && child.contains("name") &&
            child["name"].is_string()) {
          if (Transform* existing = obj.transform.Find(child["name"].get<std::string>())) {
            std::string savedObject = ctx.object;
            ctx.object += "/" + child["name"].get<std::string>();
            // Passing true for isCopy carries the same matching down to grandchildren. The prefab
            // depth stays as it is, because no further file is entered.
            ApplyDescription(existing->GetGameObject(), child, true, obj.IsStatic(), ctx, depth);
            ctx.object = savedObject;
            continue;
          }
        }
        // Asks the object itself for its static flag, since a "static" key above may have changed
        // it from what the parent gave.
        BuildObject(child, &obj.transform, obj.IsStatic(), ctx, depth);
      }
    }
  }

  // Held back until components and children are in place, whatever position "active" has among the
  // keys.
  if (activeValue) obj.SetActive(activeValue->get<bool>());
  ctx.key.clear();
}

}  // namespace engine
