#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace engine {

class Behaviour;
class World;
template <class T>
constexpr unsigned FrameHooksOf();  // Behaviour.h

// Layers used by rays and cameras. "IgnoreRaycast" objects are skipped by rays and pointers;
// "Hand" holds the first-person models drawn by the overlay camera.
enum class Layer : int { Default = 0, TransparentFX = 1, IgnoreRaycast = 2, Water = 4, UI = 5, Hand = 8 };
const char* LayerName(Layer layer);
bool LayerFromName(std::string_view name, Layer& out);
constexpr unsigned LayerBit(Layer layer) { return 1u << static_cast<int>(layer); }
constexpr unsigned kAllLayers = ~0u;
constexpr unsigned kDefaultRaycastLayers = ~LayerBit(Layer::IgnoreRaycast);

// An object of the scene: a name, a tag, a layer, an active flag, a transform and components.
// Created, found and destroyed through its World; never deleted directly.
class GameObject : public Object {
 public:
  GameObject(World& world, std::string name);
  ~GameObject() override;

  World& GetWorld() const { return world; }
  Transform transform;

  const std::string& Name() const { return name; }
  void SetName(std::string newName);
  const std::string& Tag() const { return tag; }
  void SetTag(std::string newTag);
  bool CompareTag(std::string_view t) const { return tag == t; }
  Layer GetLayer() const { return layer; }
  void SetLayer(Layer l) { layer = l; }

  bool ActiveSelf() const { return activeSelf; }
  // Active and every ancestor active.
  bool ActiveInHierarchy() const { return activeInHierarchy; }
  void SetActive(bool value);

  // Marked static in the scene: never moves; navigation bakes it.
  bool IsStatic() const { return isStatic; }
  void SetStatic(bool value) { isStatic = value; }

  // Destroy was called; the object still exists until the end of the frame.
  bool IsDestroyPending() const { return destroyPending; }
  bool IsPersistent() const;

  template <class T>
  T* GetComponent() const {
    for (auto& c : components) {
      if (auto* t = ComponentAs<T>(c.get()); t && !c->destroyPending) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components) {
      if (auto* t = ComponentAs<T>(c.get()); t && !c->destroyPending) out.push_back(t);
    }
    return out;
  }
  // This object's component of type T or, failing that, one from its descendants.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    if constexpr (std::is_base_of_v<Behaviour, T>) raw->DeclareFrameHooks(FrameHooksOf<T>());
    AttachComponent(std::move(c), std::type_index(typeid(T)));
    return raw;
  }
  // Takes ownership of a component made elsewhere (the content loader); runs its Awake and
  // OnEnable at once when the object is active and the world is not building a batch.
  Component* AttachComponent(std::unique_ptr<Component> component, std::type_index type);
  const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

  // Called by Transform when the parent changed.
  void OnParentChanged();

 private:
  friend class World;
  friend class Component;
  void RefreshActiveInHierarchy(bool notify);
  void WalkChildren(bool notify);
  void NotifyEnableState(bool notify);

  World& world;
  std::string name;
  std::string tag = "Untagged";
  Layer layer = Layer::Default;
  bool activeSelf = true;
  bool activeInHierarchy = true;
  bool isStatic = false;
  bool destroyPending = false;
  bool persistent = false;
  bool inBatch = false;    // created by a load that runs Awake later, all at once
  size_t worldIndex = 0;   // position in the world's object list
  std::vector<std::unique_ptr<Component>> components;
};

// Inline: the frame's hook loops ask it of every behaviour.
inline bool Component::IsActiveAndEnabled() const {
  return enabled && !destroyPending && owner->ActiveInHierarchy();
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform.Children()) {
    GameObject& go = child->GetGameObject();
    if (!includeInactive && !go.ActiveInHierarchy()) continue;
    if (T* t = go.GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = &transform; t; t = t->Parent()) {
    if (T* c = t->GetGameObject().GetComponent<T>()) return c;
  }
  return nullptr;
}

}  // namespace engine
