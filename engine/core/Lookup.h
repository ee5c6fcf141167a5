#pragma once
// The members a behaviour's declared lookups fill (see TypeBuilder::FindsObject, FindsTag and
// UsesResource). Objects found before Start are plain Ref members; these two are for the
// rest: a resource path, and an object that is looked for when it is first needed.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <cassert>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace engine {

class Component;

// A prefab resource a behaviour creates ("Sound/doorOpen", "UI/infobox"). The engine writes
// the declared path in as the component is added to its object; before Start a missing
// resource is reported once. Pass it to World::Instantiate.
struct Prefab {
  std::string path;
  bool Declared() const { return !path.empty(); }
};

// Reports, once per scene, object, behaviour and name, that a declared lookup found nothing.
// `what` says what was missing, e.g. "no active object \"SpawnPoint\"".
void ReportMissingLookup(const Component& who, const std::string& what);

// Reports once when the content holds no resource `path` (a declared UsesResource).
void CheckDeclaredResource(const Component& who, const std::string& path);

// The registered name of a component type, for messages ("Text", "Camera").
std::string ComponentTypeName(std::type_index type);

// Finds the active object named `name` (and its component T) for `who`, or null after
// reporting what was missing. The declared lookups use it.
GameObject* FindDeclaredObject(const Component& who, const std::string& name);
template <class T>
T* FindDeclared(const Component& who, const std::string& name);
// The first active object tagged `tag`, or every one; reports when there is none.
GameObject* FindDeclaredTag(const Component& who, const std::string& tag);
std::vector<Ref<GameObject>> FindDeclaredTagged(const Component& who, const std::string& tag);

// An object (or one of its components) that may be switched off while the level starts: it is
// taken before Start if it is active then (silently otherwise), else looked for again at each
// Get until found (a miss is reported once). Once found it is kept while it exists, active or
// not.
template <class T = GameObject>
class FindOnUse {
 public:
  using element_type = T;

  T* Get() {
    if (!found && owner) found = FindDeclared<T>(*owner, name);
    return found.Get();
  }
  T* operator->() {
    T* p = Get();
    assert(p && "dereferencing a FindOnUse that found nothing");
    return p;
  }
  explicit operator bool() { return Get() != nullptr; }
  const std::string& Name() const { return name; }

  // Written by the engine from the declaration.
  void Declare(const Component& who, std::string objectName) {
    owner = &who;
    name = std::move(objectName);
  }
  // Before Start: takes the object if it is active now, without reporting a miss.
  void TryNow();

 private:
  const Component* owner = nullptr;
  std::string name;
  Ref<T> found;
};

GameObject* FindActiveQuietly(const Component& who, const std::string& name);

template <class T>
void FindOnUse<T>::TryNow() {
  if (found || !owner) return;
  GameObject* object = FindActiveQuietly(*owner, name);
  if constexpr (std::is_same_v<T, GameObject>) {
    found = object;
  } else {
    if (object) found = object->GetComponent<T>();
  }
}

template <class T>
T* FindDeclared(const Component& who, const std::string& name) {
  GameObject* object = FindDeclaredObject(who, name);
  if constexpr (std::is_same_v<T, GameObject>) {
    return object;
  } else {
    if (!object) return nullptr;
    T* component = object->GetComponent<T>();
    if (!component) {
      ReportMissingLookup(who, "object \"" + name + "\" has no " + ComponentTypeName(typeid(T)));
    }
    return component;
  }
}

}  // namespace engine
