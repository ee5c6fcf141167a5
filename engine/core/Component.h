#pragma once
#include "engine/core/Ref.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeindex>

namespace engine {

class GameObject;
class Transform;
class World;
struct TypeInfo;

// A part of a GameObject. Engine components (colliders, cameras, ...) and the game's behaviours
// both derive from it. Lifecycle hooks are called by the world; inactive objects get none.
class Component : public Object {
 public:
  ~Component() override = default;

  GameObject& GetGameObject() const { return *owner; }
  Transform& GetTransform() const;
  World& GetWorld() const;

  // Components that can be switched off (behaviours, colliders, renderers, cameras, ...).
  bool Enabled() const { return enabled; }
  void SetEnabled(bool value);
  // Enabled and on an object active in the hierarchy (defined in GameObject.h).
  inline bool IsActiveAndEnabled() const;

  // The registered type (name, fields, methods); null for types that were never registered.
  const TypeInfo* Type() const { return typeInfo; }
  std::string TypeName() const;
  // The number of its C++ class (ComponentClassNumber) once it is on an object; -1 before.
  int ClassNumber() const { return classNumber; }

  // Lifecycle hooks. Awake runs once, when the object is first active; OnEnable/OnDisable each
  // time the component becomes active-and-enabled or stops being so; OnDestroy once at removal.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class World;
  GameObject* owner = nullptr;
  const TypeInfo* typeInfo = nullptr;
  int classNumber = -1;
  bool enabled = true;
  bool awoken = false;
  bool enabledNotified = false;  // OnEnable was called and no OnDisable since
  bool destroyPending = false;
};

// Casts of components to the type asked for, as GetComponent and event delivery make them on
// every component they pass. dynamic_cast walks the class tree and compares type names each
// time; here each C++ class of component gets a small number as its first component joins an
// object, and whether that class is a T is worked out once per class and T and kept, so a
// cast is one table read.

// The number of the component class `type`: dense from 0, the same for the whole process.
int ComponentClassNumber(std::type_index type);

// Classes numbered beyond this are cast with dynamic_cast every time (no process has that many).
inline constexpr int kCachedComponentClasses = 256;

namespace detail {
// Per class number: 0 not asked yet, 1 is a T, 2 is not.
template <class T>
inline std::atomic<std::uint8_t> isA[kCachedComponentClasses];
}  // namespace detail

// `component` as a T, or null when it is not one; the same answer as dynamic_cast.
template <class T>
T* ComponentAs(Component* component) {
  using Plain = std::remove_cv_t<T>;
  if constexpr (std::is_same_v<Plain, Component>) {
    return component;
  } else if constexpr (!std::is_base_of_v<Component, Plain>) {
    // An interface beside Component (a UI handler, say): the language's cast.
    return dynamic_cast<T*>(component);
  } else {
    if (!component) return nullptr;
    const int n = component->ClassNumber();
    if (n < 0 || n >= kCachedComponentClasses) return dynamic_cast<T*>(component);
    std::atomic<std::uint8_t>& known = detail::isA<Plain>[n];
    std::uint8_t answer = known.load(std::memory_order_relaxed);
    if (answer == 0) {
      answer = dynamic_cast<T*>(component) ? 1 : 2;
      known.store(answer, std::memory_order_relaxed);
    }
    return answer == 1 ? static_cast<T*>(component) : nullptr;
  }
}

template <class T>
const T* ComponentAs(const Component* component) {
  return ComponentAs<const T>(const_cast<Component*>(component));
}

}  // namespace engine

// IsActiveAndEnabled is defined inline with the GameObject, so whoever includes one has both.
#include "engine/core/GameObject.h"
