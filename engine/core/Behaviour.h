#pragma once
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Events.h"
#include "engine/core/GameObject.h"

#include <functional>
#include <vector>

namespace engine {

// A piece of game logic on an object. The world calls Start once before the first Update,
// Update every frame, FixedUpdate every fixed step, LateUpdate after the frame's updates, and
// the event hooks when they happen. Inactive objects and disabled behaviours get no calls.
//
// The objects, tags and resources a behaviour needs are declared once in its Bind, with the
// member each fills, and are there when Start runs (see engine/content/TypeRegistry.h):
//   engine::Ref<engine::GameObject> player;   engine::Prefab doorSound;
//   t.FindsObject("FPSController", &Door::player).UsesResource("Sound/doorOpen", &Door::doorSound);
class Behaviour : public Component {
 public:
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}

  // A press on one of this object's 3D colliders, and the release of that same press wherever
  // the pointer is then.
  virtual void OnMouseDown() {}
  virtual void OnMouseUp() {}
  // A press or release on this UI element (topmost raycast target under the pointer).
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}

  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnControllerColliderHit(const ControllerColliderHit&) {}

  // The object's placement was set from outside the game's own logic (a script's teleport or
  // look): behaviours that keep their own copy of a rotation or position take it over.
  virtual void OnPlacementOverridden() {}

  // Calls `action` after `delaySeconds` of game time unless this behaviour is gone by then.
  void Invoke(float delaySeconds, std::function<void()> action);
  // Runs a timed sequence owned by this behaviour.
  void StartCoroutine(Coroutine coroutine);
  void StopAllCoroutines();

  bool Started() const { return started; }

 private:
  friend class World;
  bool started = false;
  size_t worldSlot = 0;  // index in the world's behaviour list
};

// Calls `call` on every behaviour of `object` that is active and enabled when its turn comes.
// The list is taken first, as references: a call may destroy or switch off the others.
template <class Call>
void ForEachBehaviour(const GameObject& object, Call call) {
  std::vector<Ref<Behaviour>> list;
  for (auto& c : object.Components()) {
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) list.emplace_back(b);
  }
  for (auto& ref : list) {
    if (Behaviour* b = ref.Get(); b && b->IsActiveAndEnabled()) call(*b);
  }
}

}  // namespace engine
