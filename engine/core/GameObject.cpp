/*
 * Keeps an object's effective active state in step with its own flag and its parent's, and calls
 * the components' Awake, OnEnable and OnDisable as that state changes. SetActive and a change of
 * parent both lead to RefreshActiveInHierarchy, which updates the cached state, then notifies this
 * object's components and walks the children. Objects in a batch have their flags updated but run
 * no hooks. Names and tags report their old value to the world when they change.
 */
#include "engine/core/GameObject.h"

#include "engine/core/World.h"

namespace engine {

namespace {
struct LayerNameEntry {
  Layer layer;
  const char* name;
};
constexpr LayerNameEntry kLayerNames[] = {
    {Layer::Default, "Default"}, {Layer::TransparentFX, "TransparentFX"},
    {Layer::IgnoreRaycast, "IgnoreRaycast"}, {Layer::Water, "Water"},
    {Layer::UI, "UI"}, {Layer::Hand, "Hand"},
};
}  // namespace

const char* LayerName(Layer layer) {
  for (auto& e : kLayerNames) {
    if (e.layer == layer) return e.name;
  }
  // A layer outside the table reads as "Default", whereas LayerFromName refuses an unknown name
  // and leaves its output alone.
  return "Default";
}

bool LayerFromName(std::string_view name, Layer& out) {
  for (auto& e : kLayerNames) {
    if (name == e.name) {
      out = e.layer;
      return true;
    }
  }
  return false;
}

GameObject::GameObject(World& world, std::string name)
    : transform(*this), world(world), name(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetName(std::string newName) {
  if (newName == name) return;
  std::string old = std::move(name);
  name = std::move(newName);
  world.OnObjectRenamed(*this, old);
}

void GameObject::SetTag(std::string newTag) {
  if (newTag == tag) return;
  std::string old = std::move(tag);
  tag = std::move(newTag);
  world.OnObjectRetagged(*this, old);
}

bool GameObject::IsPersistent() const {
  const Transform* root = &transform;
  while (root->Parent()) root = root->Parent();
  // Only the root's flag counts; one set on a child has no effect while it has a parent.
  return root->GetGameObject().persistent;
}

void GameObject::SetActive(bool value) {
  if (activeSelf == value) return;
  activeSelf = value;
  RefreshActiveInHierarchy(!inBatch);
}

void GameObject::OnParentChanged() { RefreshActiveInHierarchy(!inBatch); }

void GameObject::RefreshActiveInHierarchy(bool notify) {
  Transform* parent = transform.Parent();
  // The parent's cached state stands for all its ancestors, so it must be up to date before the
  // children are visited.
  bool now = activeSelf && (!parent || parent->GetGameObject().activeInHierarchy);
  // An unchanged object ends the walk: a child switched off by its own flag stays inactive when
  // its parent is switched on, and its subtree is left alone.
  bool changed = now != activeInHierarchy;
  activeInHierarchy = now;
  // Children follow first when switching off (deepest disabled first), last when switching on.
  if (changed && !now) {
    WalkChildren(notify);
    NotifyEnableState(notify);
  } else if (changed) {
    NotifyEnableState(notify);
    WalkChildren(notify);
  }
}

void GameObject::WalkChildren(bool notify) {
  // The hooks that run may move objects in or out of this list: those moves wait (SetParent)
  // until the outermost walk is over.
  ++transform.walks;
  world.BeginChildWalk();
  for (Transform* child : transform.Children()) child->GetGameObject().RefreshActiveInHierarchy(notify);
  --transform.walks;
  world.EndChildWalk();
}

void GameObject::NotifyEnableState(bool notify) {
  if (!notify || destroyPending) return;
  // Index loop: a hook may add components.
  if (activeInHierarchy) {
    // Awake goes through all components before the loop below enables them, so an OnEnable here
    // can count on its siblings being awake.
    for (size_t i = 0; i < components.size(); ++i) {
      Component* c = components[i].get();
      if (!c->awoken && !c->destroyPending) {
        // Set before the call, so a hook that leads back here does not run Awake twice.
        c->awoken = true;
        c->Awake();
      }
    }
  }
  for (size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i].get();
    // Worked out afresh for each component, because an earlier hook may have disabled it, marked
    // it for destruction or deactivated the object.
    bool should = activeInHierarchy && c->enabled && !c->destroyPending;
    if (should && !c->enabledNotified) {
      c->enabledNotified = true;
      c->OnEnable();
      // Start is queued rather than called, and a behaviour that has already started is not queued
      // when enabled again.
      if (auto* b = ComponentAs<Behaviour>(c); b && !b->Started()) world.QueueStart(*b);
    } else if (!should && c->enabledNotified) {
      c->enabledNotified = false;
      c->OnDisable();
    }
  }
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component, std::type_index) {
  Component* raw = component.get();
  // The owner must be set before Awake, which may ask for the transform or the world.
  raw->owner = this;
  components.push_back(std::move(component));
  world.RegisterComponent(*raw);
  if (!inBatch && activeInHierarchy) {
    raw->awoken = true;
    raw->Awake();
    // Awake may have disabled the component, marked it for destruction, or toggled it so that
    // SetEnabled already called OnEnable; each case must skip this step.
    if (raw->enabled && !raw->enabledNotified && !raw->destroyPending) {
      raw->enabledNotified = true;
      raw->OnEnable();
      if (auto* b = ComponentAs<Behaviour>(raw)) world.QueueStart(*b);
    }
  }
  return raw;
}

}  // namespace engine
