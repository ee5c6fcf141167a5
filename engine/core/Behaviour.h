#pragma once
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Events.h"
#include "engine/core/GameObject.h"

#include <array>
#include <concepts>
#include <cstddef>
#include <functional>
#include <vector>

namespace engine {

// The hooks the world calls on every behaviour each frame (FixedUpdate in each fixed step).
enum class FrameHook : unsigned { FixedUpdate, Update, LateUpdate };
inline constexpr size_t kFrameHookCount = 3;
constexpr unsigned FrameHookBit(FrameHook hook) { return 1u << static_cast<unsigned>(hook); }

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

  // The frame hooks its class has of its own, as bits of FrameHook (see FrameHooksOf): the
  // world's frame calls only those. Every hook unless the one who made it knew the class
  // (AddComponent, the type registry's factory), so each is called for a class not known.
  unsigned FrameHooks() const { return frameHooks; }

 private:
  friend class World;
  friend class GameObject;
  friend class TypeRegistry;
  // Before the behaviour joins an object.
  void DeclareFrameHooks(unsigned hooks) { frameHooks = hooks; }

  bool started = false;
  unsigned frameHooks = ~0u;
  size_t worldSlot = 0;                             // index in the world's list of behaviours
  std::array<size_t, kFrameHookCount> hookSlots{};  // ... and in its list of each of its hooks
};

// T has Behaviour's own empty hook: neither it nor a class between declares one. Anything the
// test cannot see (a hook declared private, overloads) counts as a hook of its own.
template <class T>
concept KeepsBaseFixedUpdate = std::same_as<decltype(&T::FixedUpdate), void (Behaviour::*)()>;
template <class T>
concept KeepsBaseUpdate = std::same_as<decltype(&T::Update), void (Behaviour::*)()>;
template <class T>
concept KeepsBaseLateUpdate = std::same_as<decltype(&T::LateUpdate), void (Behaviour::*)()>;

// The frame hooks of behaviour class T, as bits of FrameHook.
template <class T>
constexpr unsigned FrameHooksOf() {
  unsigned hooks = 0;
  if constexpr (!KeepsBaseFixedUpdate<T>) hooks |= FrameHookBit(FrameHook::FixedUpdate);
  if constexpr (!KeepsBaseUpdate<T>) hooks |= FrameHookBit(FrameHook::Update);
  if constexpr (!KeepsBaseLateUpdate<T>) hooks |= FrameHookBit(FrameHook::LateUpdate);
  return hooks;
}

// Calls `call` on every behaviour of `object` that is active and enabled when its turn comes.
// The list is taken first, as references: a call may destroy or switch off the others.
template <class Call>
void ForEachBehaviour(const GameObject& object, Call call) {
  // Most objects have a few behaviours: those are listed without taking memory.
  constexpr size_t kInPlace = 8;
  std::array<Ref<Behaviour>, kInPlace> inPlace;
  std::vector<Ref<Behaviour>> more;
  size_t count = 0;
  for (auto& c : object.Components()) {
    Behaviour* b = ComponentAs<Behaviour>(c.get());
    if (!b) continue;
    if (count < kInPlace) inPlace[count] = b;
    else more.emplace_back(b);
    ++count;
  }
  for (size_t i = 0; i < count; ++i) {
    const Ref<Behaviour>& ref = i < kInPlace ? inPlace[i] : more[i - kInPlace];
    if (Behaviour* b = ref.Get(); b && b->IsActiveAndEnabled()) call(*b);
  }
}

}  // namespace engine
