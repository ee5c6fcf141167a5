#pragma once
// The registry of component types by name. Each type declares, once, in its Bind function:
// its editor-set fields (read from scene files, shown and set by scripts), its button-callable
// methods, its class-wide fields, and the scene objects, tags and resources it looks up.
//
//   static void Bind(TypeBuilder<Door>& t) {
//     t.Field("Angle", &Door::Angle).Field("Lock", &Door::Lock)
//      .Method("OpenClose", &Door::OpenClose)
//      .FindsObject("FPSController").UsesResource("Sound/doorClose");
//   }
//
// Defaults are the members' own initialisers; nothing else repeats the list.
#include "engine/content/ContentError.h"
#include "engine/content/FieldCodec.h"
#include "engine/core/Component.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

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

// An object, tag or resource a type looks up by name; `scene` limits it to one scene (empty:
// every scene that holds the type).
struct Lookup {
  std::string name;
  std::string scene;
};

struct TypeInfo {
  std::string name;
  std::type_index cppType = std::type_index(typeid(void));
  std::function<std::unique_ptr<Component>()> create;  // null for classes with only class fields
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  std::vector<ClassFieldInfo> classFields;
  std::vector<Lookup> objects;
  std::vector<Lookup> tags;
  std::vector<Lookup> resources;

  const FieldInfo* FindField(std::string_view n) const;
  const MethodInfo* FindMethod(std::string_view n) const;
  const ClassFieldInfo* FindClassField(std::string_view n) const;
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info(info) {}

  template <class M>
  TypeBuilder& Field(const char* name, M T::*member) {
    FieldInfo f;
    f.name = name;
    f.typeName = FieldCodec<M>::Name();
    f.read = [member](Component& c, const nlohmann::json& j, LoadContext& ctx, std::string& err) {
      return FieldCodec<M>::Read(j, static_cast<T&>(c).*member, ctx, err);
    };
    f.write = [member](const Component& c) {
      return FieldCodec<M>::Write(static_cast<const T&>(c).*member);
    };
    info.fields.push_back(std::move(f));
    return *this;
  }

  // A field read and written through accessors (engine components with side effects).
  template <class M>
  TypeBuilder& Property(const char* name, M (T::*getter)() const, void (T::*setter)(M)) {
    FieldInfo f;
    f.name = name;
    f.typeName = FieldCodec<std::decay_t<M>>::Name();
    f.read = [getter, setter](Component& c, const nlohmann::json& j, LoadContext& ctx,
                              std::string& err) {
      std::decay_t<M> value = (static_cast<T&>(c).*getter)();
      if (!FieldCodec<std::decay_t<M>>::Read(j, value, ctx, err)) return false;
      (static_cast<T&>(c).*setter)(value);
      return true;
    };
    f.write = [getter](const Component& c) {
      return FieldCodec<std::decay_t<M>>::Write((static_cast<const T&>(c).*getter)());
    };
    info.fields.push_back(std::move(f));
    return *this;
  }
  template <class M>
  TypeBuilder& Property(const char* name, M (T::*getter)() const, void (T::*setter)(const M&)) {
    FieldInfo f;
    f.name = name;
    f.typeName = FieldCodec<M>::Name();
    f.read = [getter, setter](Component& c, const nlohmann::json& j, LoadContext& ctx,
                              std::string& err) {
      M value = (static_cast<T&>(c).*getter)();
      if (!FieldCodec<M>::Read(j, value, ctx, err)) return false;
      (static_cast<T&>(c).*setter)(value);
      return true;
    };
    f.write = [getter](const Component& c) {
      return FieldCodec<M>::Write((static_cast<const T&>(c).*getter)());
    };
    info.fields.push_back(std::move(f));
    return *this;
  }

  // A method without arguments that a button can call by name.
  TypeBuilder& Method(const char* name, void (T::*method)()) {
    info.methods.push_back({name, [method](Component& c) { (static_cast<T&>(c).*method)(); }});
    return *this;
  }

  // A class-wide (static) field, reachable by scripts as Type.Field.
  template <class M>
  TypeBuilder& ClassField(const char* name, M* variable) {
    ClassFieldInfo f;
    f.name = name;
    f.typeName = FieldCodec<M>::Name();
    f.read = [variable](const nlohmann::json& j, std::string& err) {
      return FieldCodec<M>::ReadPlain(j, *variable, err);
    };
    f.write = [variable]() { return FieldCodec<M>::Write(*variable); };
    info.classFields.push_back(std::move(f));
    return *this;
  }

  TypeBuilder& FindsObject(const char* name, const char* onlyInScene = "") {
    info.objects.push_back({name, onlyInScene});
    return *this;
  }
  TypeBuilder& FindsTag(const char* tag, const char* onlyInScene = "") {
    info.tags.push_back({tag, onlyInScene});
    return *this;
  }
  TypeBuilder& UsesResource(const char* path, const char* onlyInScene = "") {
    info.resources.push_back({path, onlyInScene});
    return *this;
  }

 private:
  TypeInfo& info;
};

class TypeRegistry {
 public:
  // Registers T under `name`; T::Bind(TypeBuilder<T>&) declares the rest.
  template <class T>
  void Add(const std::string& name) {
    TypeInfo& info = NewType(name, std::type_index(typeid(T)));
    if constexpr (std::is_base_of_v<Component, T> && std::is_default_constructible_v<T>) {
      info.create = [] { return std::unique_ptr<Component>(new T()); };
    }
    TypeBuilder<T> builder(info);
    T::Bind(builder);
  }

  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  std::vector<const TypeInfo*> All() const;

 private:
  TypeInfo& NewType(const std::string& name, std::type_index type);
  std::vector<std::unique_ptr<TypeInfo>> types;
  std::unordered_map<std::string, TypeInfo*> byName;
  std::unordered_map<std::type_index, TypeInfo*> byType;
};

// The process-wide registry; the application fills it once at start (RegisterEngineTypes,
// then the game's own list).
TypeRegistry& Types();

}  // namespace engine
