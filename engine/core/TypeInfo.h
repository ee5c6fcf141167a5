#pragma once
// What the engine knows of each registered component type: its name, how to make one, its
// bound fields and methods, its class-wide fields and its declared lookups. Types declare all
// of it in their Bind (engine/content/TypeRegistry.h); the world, the content loader, scripts
// and the content check read it here.
#include "engine/core/StringMap.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class GameObject;
class LoadContext;

struct FieldInfo {
  std::string name;
  std::string typeName;
  // Reads a JSON value into the component; false and `error` set when it does not fit.
  std::function<bool(Component&, const nlohmann::json&, LoadContext&, std::string& error)> read;
  std::function<nlohmann::json(const Component&)> write;
};

struct MethodInfo {
  std::string name;
  std::function<void(Component&)> call;
};

struct ClassFieldInfo {
  std::string name;
  std::string typeName;
  std::function<bool(const nlohmann::json&, std::string& error)> read;
  std::function<nlohmann::json()> write;
};

// A scene object, tag or resource a type looks up by name, with how its member is filled.
struct LookupInfo {
  enum class Kind { Object, Tag, Resource };
  Kind kind = Kind::Object;
  std::string name;
  std::string scene;  // looked for only in this scene; empty: every scene that holds the type
  // As the component joins its object: writes the name into a FindOnUse or Prefab member.
  std::function<void(Component&)> declare;
  // Before Start: fills the member (reporting a miss, except for FindOnUse members).
  std::function<void(Component&)> resolve;
  // An object lookup that wants one of the object's components: its type (void otherwise).
  std::type_index component = std::type_index(typeid(void));
  bool Fits(const GameObject& object) const { return !fits || fits(object); }
  std::function<bool(const GameObject&)> fits;

  bool AppliesIn(std::string_view sceneName) const { return scene.empty() || scene == sceneName; }
};

struct TypeInfo {
  std::string name;
  std::type_index cppType = std::type_index(typeid(void));
  std::function<std::unique_ptr<Component>()> create;  // null for classes with only class fields
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  std::vector<ClassFieldInfo> classFields;
  std::vector<LookupInfo> lookups;

  const FieldInfo* FindField(std::string_view n) const;
  const MethodInfo* FindMethod(std::string_view n) const;
  const ClassFieldInfo* FindClassField(std::string_view n) const;
};

class TypeRegistry {
 public:
  // Registers T under `name`; T::Bind(TypeBuilder<T>&) declares the rest. Defined in
  // engine/content/TypeRegistry.h, where the builder is.
  template <class T>
  void Add(const std::string& name);

  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  std::vector<const TypeInfo*> All() const;

 private:
  TypeInfo& NewType(const std::string& name, std::type_index type);
  std::vector<std::unique_ptr<TypeInfo>> types;
  StringMap<TypeInfo*> byName;
  std::unordered_map<std::type_index, TypeInfo*> byType;
};

// The process-wide registry; the application fills it once at start (RegisterEngineTypes,
// then the game's own list).
TypeRegistry& Types();

}  // namespace engine
