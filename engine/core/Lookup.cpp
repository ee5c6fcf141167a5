/*
 * Resolves the names, tags and resource paths a behaviour declares, and turns each miss into one
 * warning. The finders ask the component's world, and on an empty result call ReportMissingLookup,
 * which leaves repeat suppression to Log::Once. A miss is not fatal: callers get null or an empty
 * vector and must handle it.
 */
#include "engine/core/Lookup.h"

#include "engine/core/TypeInfo.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

void ReportMissingLookup(const Component& who, const std::string& what) {
  const std::string& scene = who.GetWorld().ActiveScene().name;
  const std::string& object = who.GetGameObject().Name();
  std::string type = who.TypeName();
  // The key holds everything the message names, so the same miss on another object or in another
  // scene is still logged, while a lookup repeated every frame is logged once.
  std::string key = "lookup:" + scene + ":" + object + ":" + type + ":" + what;
  Log::Once(LogLevel::Warning, key,
            "scene \"" + scene + "\", object \"" + object + "\", " + type + ": " + what);
}

GameObject* FindDeclaredObject(const Component& who, const std::string& name) {
  GameObject* found = who.GetWorld().Find(name);
  if (!found) ReportMissingLookup(who, "no active object \"" + name + "\"");
  return found;
}

GameObject* FindActiveQuietly(const Component& who, const std::string& name) {
  return who.GetWorld().Find(name);
}

GameObject* FindDeclaredTag(const Component& who, const std::string& tag) {
  GameObject* found = who.GetWorld().FindWithTag(tag);
  if (!found) ReportMissingLookup(who, "no active object tagged \"" + tag + "\"");
  return found;
}

std::vector<Ref<GameObject>> FindDeclaredTagged(const Component& who, const std::string& tag) {
  std::vector<Ref<GameObject>> out;
  for (GameObject* o : who.GetWorld().FindGameObjectsWithTag(tag)) out.emplace_back(o);
  if (out.empty()) ReportMissingLookup(who, "no active object tagged \"" + tag + "\"");
  return out;
}

void CheckDeclaredResource(const Component& who, const std::string& path) {
  ContentSource* source = who.GetWorld().Source();
  // A world without a content source counts as lacking the resource.
  if (!source || !source->HasResource(path)) ReportMissingLookup(who, "no resource \"" + path + "\"");
}

std::string ComponentTypeName(std::type_index type) {
  const TypeInfo* info = Types().Find(type);
  // An unregistered type gets a generic phrase, so the message still reads as a sentence.
  return info ? info->name : "component of the needed type";
}

}  // namespace engine
