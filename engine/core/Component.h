#pragma once
#include "engine/core/Ref.h"

#include <string>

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
  // Enabled and on an object active in the hierarchy.
  bool IsActiveAndEnabled() const;

  // The registered type (name, fields, methods); null for types that were never registered.
  const TypeInfo* Type() const { return typeInfo; }
  std::string TypeName() const;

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
  bool enabled = true;
  bool awoken = false;
  bool enabledNotified = false;  // OnEnable was called and no OnDisable since
  bool destroyPending = false;
};

}  // namespace engine
