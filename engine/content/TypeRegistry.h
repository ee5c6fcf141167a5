#pragma once
// The registry of component types by name. Each type declares, once, in its Bind function:
// its editor-set fields (read from scene files, shown and set by scripts), its button-callable
// methods, its class-wide fields, and the scene objects, tags and resources it looks up, each
// with the member the engine fills:
//
//   class Door : public engine::Behaviour {
//     engine::Ref<engine::GameObject> player;  // found before Start
//     engine::Ref<engine::Text> label;         // an object's component, found before Start
//     engine::FindOnUse<> hatch;               // switched off at start: found when first used
//     engine::Prefab closeSound;               // Instantiate(closeSound)
//     static void Bind(engine::TypeBuilder<Door>& t) {
//       t.Field("Angle", &Door::Angle).Method("OpenClose", &Door::OpenClose)
//        .FindsObject("FPSController", &Door::player)
//        .FindsObject("DoorLabel", &Door::label)
//        .FindsObject("Hatch", &Door::hatch, "level2")     // only looked for in level2
//        .UsesResource("Sound/doorClose", &Door::closeSound);
//     }
//   };
//
// Before a behaviour's Start the engine fills every Ref member still empty with the active
// object of that name (the scene file or a test may have set it already); a missing object,
// component or resource is logged once, naming the scene, the object and the behaviour, and
// the member stays empty: the behaviour skips what needed it. `panselhill --check-content`
// (CheckContent) proves from the same declarations that every scene holds what its
// behaviours need. Defaults are the members' own initialisers; nothing else repeats the list.
#include "engine/content/FieldCodec.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Lookup.h"
#include "engine/core/TypeInfo.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <type_traits>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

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

  // A number field (or a vector or list of numbers) with the values it accepts and its unit:
  //   .Field("mass", &Rigidbody::mass, {.min = 0.0001, .unit = "kg"})
  // A value outside the limits, from a content file or a script, is an error naming the key,
  // and the field keeps the value it had.
  template <class M, class C>
  TypeBuilder& Field(const char* name, M C::*member, FieldLimits limits) {
    static_assert(std::is_base_of_v<C, T>, "a member of the type or of one of its bases");
    FieldInfo f;
    f.name = name;
    f.typeName = FieldCodec<M>::Name();
    f.read = [member, limits](Component& c, const nlohmann::json& j, LoadContext& ctx, std::string& err) {
      M value = static_cast<T&>(c).*member;
      if (!FieldCodec<M>::Read(j, value, ctx, err) || !WithinLimits(value, limits, err)) return false;
      static_cast<T&>(c).*member = std::move(value);
      return true;
    };
    f.write = [member](const Component& c) { return FieldCodec<M>::Write(static_cast<const T&>(c).*member); };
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

  // Calls `changed` on the component whenever one of the fields declared so far is set by
  // name (a scene file, a script) and took the value: for components that must notice it.
  TypeBuilder& AfterFieldSet(void (T::*changed)()) {
    for (FieldInfo& f : info.fields) {
      f.read = [read = std::move(f.read), changed](Component& c, const nlohmann::json& j, LoadContext& ctx,
                                                   std::string& err) {
        if (!read(c, j, ctx, err)) return false;
        (static_cast<T&>(c).*changed)();
        return true;
      };
    }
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

  // The active object `name` into `member` (a pointer to a member, or a function of T& that
  // returns the member): Ref<GameObject> or Ref<Component type> are filled before Start,
  // FindOnUse<...> before Start if the object is active then, else when first used.
  template <class Member>
  TypeBuilder& FindsObject(const char* name, Member member, const char* onlyInScene = "") {
    using M = MemberType<Member>;
    LookupInfo l = NewLookup(LookupInfo::Kind::Object, name, onlyInScene);
    std::string n = name;
    WantComponent<typename M::element_type>(l);
    if constexpr (IsFindOnUse<M>::value) {
      l.declare = [member, n](Component& c) { std::invoke(member, static_cast<T&>(c)).Declare(c, n); };
      l.resolve = [member](Component& c) { std::invoke(member, static_cast<T&>(c)).TryNow(); };
    } else {
      static_assert(IsRef<M>::value, "FindsObject fills a Ref<...> or a FindOnUse<...> member");
      l.resolve = [member, n](Component& c) {
        M& m = std::invoke(member, static_cast<T&>(c));
        if (!m) m = FindDeclared<typename M::element_type>(c, n);
      };
    }
    info.lookups.push_back(std::move(l));
    return *this;
  }

  // Several objects into a std::vector<Ref<...>> member, in the order of `names`, before
  // Start; a missing one leaves its slot empty.
  template <class Member>
  TypeBuilder& FindsObjects(const std::vector<std::string>& names, Member member,
                            const char* onlyInScene = "") {
    using M = MemberType<Member>;
    using Item = typename M::value_type;
    static_assert(IsRef<Item>::value, "FindsObjects fills a std::vector<Ref<...>> member");
    for (size_t i = 0; i < names.size(); ++i) {
      LookupInfo l = NewLookup(LookupInfo::Kind::Object, names[i], onlyInScene);
      WantComponent<typename Item::element_type>(l);
      l.resolve = [member, names, i](Component& c) {
        M& list = std::invoke(member, static_cast<T&>(c));
        if (list.size() < names.size()) list.resize(names.size());
        if (!list[i]) list[i] = FindDeclared<typename Item::element_type>(c, names[i]);
      };
      info.lookups.push_back(std::move(l));
    }
    return *this;
  }

  // The active objects tagged `tag`, before Start: every one into a std::vector<Ref<GameObject>>
  // member, or the first into a Ref<GameObject>.
  template <class Member>
  TypeBuilder& FindsTag(const char* tag, Member member, const char* onlyInScene = "") {
    using M = MemberType<Member>;
    LookupInfo l = NewLookup(LookupInfo::Kind::Tag, tag, onlyInScene);
    std::string n = tag;
    l.resolve = [member, n](Component& c) {
      M& m = std::invoke(member, static_cast<T&>(c));
      if constexpr (std::is_same_v<M, Ref<GameObject>>) {
        if (!m) m = FindDeclaredTag(c, n);
      } else {
        static_assert(std::is_same_v<M, std::vector<Ref<GameObject>>>,
                      "FindsTag fills a Ref<GameObject> or a std::vector<Ref<GameObject>> member");
        if (m.empty()) m = FindDeclaredTagged(c, n);
      }
    };
    info.lookups.push_back(std::move(l));
    return *this;
  }

  // A tag the type compares against without looking it up (what a ray hit, say): the content
  // check still proves some object of the scene carries it.
  TypeBuilder& RequiresTag(const char* tag, const char* onlyInScene = "") {
    info.lookups.push_back(NewLookup(LookupInfo::Kind::Tag, tag, onlyInScene));
    return *this;
  }

  // A prefab resource into a Prefab member (its path is written as the component is added);
  // before Start a missing resource is reported.
  template <class Member>
  TypeBuilder& UsesResource(const char* path, Member member, const char* onlyInScene = "") {
    static_assert(std::is_same_v<MemberType<Member>, Prefab>, "UsesResource fills a Prefab member");
    LookupInfo l = NewLookup(LookupInfo::Kind::Resource, path, onlyInScene);
    std::string p = path;
    l.declare = [member, p](Component& c) { std::invoke(member, static_cast<T&>(c)).path = p; };
    l.resolve = [p](Component& c) { CheckDeclaredResource(c, p); };
    info.lookups.push_back(std::move(l));
    return *this;
  }

 private:
  template <class Member>
  using MemberType = std::remove_cvref_t<std::invoke_result_t<Member, T&>>;
  template <class M>
  struct IsRef : std::false_type {};
  template <class M>
  struct IsRef<Ref<M>> : std::true_type {};
  template <class M>
  struct IsFindOnUse : std::false_type {};
  template <class M>
  struct IsFindOnUse<FindOnUse<M>> : std::true_type {};

  template <class C>
  static void WantComponent(LookupInfo& l) {
    if constexpr (!std::is_same_v<C, GameObject>) {
      l.component = std::type_index(typeid(C));
      l.fits = [](const GameObject& o) { return o.GetComponent<C>() != nullptr; };
    }
  }

  static LookupInfo NewLookup(LookupInfo::Kind kind, std::string name, const char* scene) {
    LookupInfo l;
    l.kind = kind;
    l.name = std::move(name);
    l.scene = scene;
    return l;
  }

  TypeInfo& info;
};

// Registers T under `name`; T::Bind(TypeBuilder<T>&) declares the rest.
template <class T>
void TypeRegistry::Add(const std::string& name) {
  TypeInfo& info = NewType(name, std::type_index(typeid(T)));
  if constexpr (std::is_base_of_v<Component, T> && std::is_default_constructible_v<T>) {
    info.create = [] {
      auto component = std::make_unique<T>();
      if constexpr (std::is_base_of_v<Behaviour, T>) component->DeclareFrameHooks(FrameHooksOf<T>());
      return std::unique_ptr<Component>(std::move(component));
    };
  }
  TypeBuilder<T> builder(info);
  T::Bind(builder);
}

}  // namespace engine
