/*
 * Runs the life of a scene's objects and the frame around them. World owns the objects, while the
 * name and tag indexes, behaviour lists and queues only refer to them. Inside a batch, the waking
 * hooks of new objects wait for the outermost EndBatch. Destroy only queues; ApplyDestroys later
 * runs the hooks and frees. Step keeps a fixed order: pending starts, fixed steps, input, updates,
 * delayed calls, coroutines, then destroys and a requested scene load.
 */
#include "engine/core/World.h"

#include "engine/core/BehaviourTimings.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cassert>
#include <charconv>

namespace engine {

namespace {

World* current = nullptr;

// One of the frame's hooks on every started, active and enabled behaviour that has it, timed
// when the world's timings are on. The hook is a template argument so the untimed loop stays a
// plain virtual call. Timed, every behaviour is called, as the timings count each hook.
template <void (Behaviour::*Hook)()>
void RunBehaviours(const World& world, const std::vector<Behaviour*>& all, const std::vector<Behaviour*>& having) {
  // Behaviours added meanwhile wait for the next frame; a removed one leaves a null.
  if (BehaviourTimings* timings = BehaviourTimings::Of(world)) {
    const size_t count = all.size();
    for (size_t i = 0; i < count; ++i) {
      Behaviour* b = all[i];
      if (b && b->Started() && b->IsActiveAndEnabled()) timings->Run(*b, Hook);
    }
    return;
  }
  // The size is read once and entries are reached by index, because a hook that adds a component
  // can make the list reallocate.
  const size_t count = having.size();
  for (size_t i = 0; i < count; ++i) {
    Behaviour* b = having[i];
    if (b && b->Started() && b->IsActiveAndEnabled()) (b->*Hook)();
  }
}

// Drops the nulls from a list of behaviours, keeping the order; `reslot` is told each one's
// new index.
template <class Reslot>
void Compact(std::vector<Behaviour*>& list, Reslot reslot) {
  // Writes never overtake reads, so one pass in place is enough: [a, null, b] becomes [a, b], and
  // b is told index 1.
  size_t out = 0;
  for (Behaviour* b : list) {
    if (!b) continue;
    reslot(*b, out);
    list[out++] = b;
  }
  list.resize(out);
}

}  // namespace

World* World::Current() { return current; }

World& CurrentWorld() {
  assert(current && "no world exists");
  return *current;
}

World::World() { current = this; }

size_t World::NextSlot(SlotSeries series) {
  // The counters are static, so all worlds share them and a number is not given out again after a
  // world is gone. The array has room for two series, and a series' value is its index.
  static size_t next[2] = {};
  return next[size_t(series)]++;
}

World::~World() {
  // Free in reverse creation order without calling hooks into half-destroyed systems.
  for (auto& running : coroutines) {
    // Coroutine frames go first: destroying one runs the destructors of its locals, which may
    // still refer to objects of this world.
    if (running.handle) running.handle.destroy();
  }
  coroutines.clear();
  for (auto& s : systems) s->OnSceneUnloading(*this);
  // Every OnDisable runs before the first OnDestroy, and both before anything is freed, so the
  // hooks can still reach other objects.
  for (auto& obj : objects) {
    for (auto& c : obj->components) {
      if (c->enabledNotified) {
        c->enabledNotified = false;
        c->OnDisable();
      }
    }
  }
  for (auto& obj : objects) {
    for (auto& c : obj->components) c->OnDestroy();
  }
  // Objects are freed before the systems, so a component's destructor can still reach a system.
  objects.clear();
  systemsByType.clear();
  systems.clear();
  // A world made later has already taken this place; then its entry must stay.
  if (current == this) current = nullptr;
}

// --- Objects -------------------------------------------------------------------------------

GameObject* World::AddObject(std::string name) {
  auto obj = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* raw = obj.get();
  // Taken before the push, so it is the index the object is about to get. FreeObject relies on it
  // to find the owning pointer without a search.
  raw->worldIndex = objects.size();
  objects.push_back(std::move(obj));
  IndexAdd(byName, raw->Name(), raw);
  IndexAdd(byTag, raw->Tag(), raw);
  // While a batch is open the object is only flagged and listed; FinishObjects clears the flag and
  // wakes it.
  if (batchDepth > 0) {
    raw->inBatch = true;
    batchCreated.push_back(raw);
  }
  return raw;
}

GameObject* World::CreateObject(std::string name) { return AddObject(std::move(name)); }

void World::IndexAdd(NameIndex& index, const std::string& key, GameObject* object) {
  index[key].push_back(object);
}

// A key whose last object leaves is erased as well, so names used once by short-lived objects do
// not pile up in the index.
void World::IndexRemove(NameIndex& index, const std::string& key, GameObject* object) {
  auto it = index.find(key);
  if (it == index.end()) return;
  auto& list = it->second;
  list.erase(std::remove(list.begin(), list.end(), object), list.end());
  if (list.empty()) index.erase(it);
}

// The object already carries its new name here, so the old one has to be passed in to find the
// entry to remove. A renamed object joins the end of its new list.
void World::OnObjectRenamed(GameObject& object, const std::string& oldName) {
  IndexRemove(byName, oldName, &object);
  IndexAdd(byName, object.Name(), &object);
}

void World::OnObjectRetagged(GameObject& object, const std::string& oldTag) {
  IndexRemove(byTag, oldTag, &object);
  IndexAdd(byTag, object.Tag(), &object);
}

// Among objects of the same name the first active one in index order wins: with two named "Door"
// and the first inactive, the second is returned.
GameObject* World::Find(std::string_view name) const {
  auto it = byName.find(name);
  if (it == byName.end()) return nullptr;
  for (GameObject* obj : it->second) {
    if (obj->ActiveInHierarchy()) return obj;
  }
  return nullptr;
}

// Still prefers an active object; an inactive one is returned only when no object of that name is
// active.
GameObject* World::FindIncludingInactive(std::string_view name) const {
  auto it = byName.find(name);
  if (it == byName.end()) return nullptr;
  for (GameObject* obj : it->second) {
    if (obj->ActiveInHierarchy()) return obj;
  }
  return it->second.empty() ? nullptr : it->second.front();
}

GameObject* World::FindWithTag(std::string_view tag) const {
  auto it = byTag.find(tag);
  if (it == byTag.end()) return nullptr;
  for (GameObject* obj : it->second) {
    if (obj->ActiveInHierarchy()) return obj;
  }
  return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  auto it = byTag.find(tag);
  if (it == byTag.end()) return out;
  for (GameObject* obj : it->second) {
    if (obj->ActiveInHierarchy()) out.push_back(obj);
  }
  return out;
}

std::vector<GameObject*> World::AllObjects() const {
  std::vector<GameObject*> out;
  out.reserve(objects.size());
  for (auto& o : objects) out.push_back(o.get());
  return out;
}

void World::Destroy(GameObject* object) {
  if (!object || object->destroyPending) return;
  // The whole subtree is marked now, so a later Destroy on a child does nothing, but only the top
  // is queued because DestroyTree takes its children along. Nothing is freed yet, so pointers stay
  // usable until the queue is applied.
  std::vector<GameObject*> stack{object};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->destroyPending = true;
    for (Transform* child : o->transform.Children()) stack.push_back(&child->GetGameObject());
  }
  destroyQueue.emplace_back(object);
}

void World::Destroy(Component* component) {
  if (!component || component->destroyPending) return;
  componentDestroyQueue.emplace_back(component);
}

void World::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // The mark goes on the root because DestroyAllSceneObjects looks at roots only; the whole
  // hierarchy around the object therefore survives a scene change.
  object->transform.Root()->GetGameObject().persistent = true;
}

void World::RegisterComponent(Component& component) {
  const std::type_index type(typeid(component));
  if (component.classNumber < 0) component.classNumber = ComponentClassNumber(type);
  if (!component.typeInfo) component.typeInfo = Types().Find(type);
  // A type that was never registered has no TypeInfo and so no lookups; it still joins the
  // behaviour lists below.
  if (component.typeInfo) {
    for (const LookupInfo& l : component.typeInfo->lookups) {
      if (l.declare) l.declare(component);
    }
  }
  if (auto* b = ComponentAs<Behaviour>(&component)) {
    // Each behaviour remembers its index in the full list and in the list of each hook it has, so
    // ForgetBehaviour needs no search. Compact must renew these indexes whenever it moves entries.
    b->worldSlot = behaviours.size();
    behaviours.push_back(b);
    for (size_t h = 0; h < kFrameHookCount; ++h) {
      if (!(b->frameHooks & FrameHookBit(FrameHook(h)))) continue;
      b->hookSlots[h] = hookLists[h].size();
      hookLists[h].push_back(b);
    }
  }
}

void World::ForgetBehaviour(Behaviour& b) {
  // Nulled, not erased: erasing would shift the entries under a running loop and make the slots of
  // later behaviours wrong. ApplyDestroys closes the gaps.
  behaviours[b.worldSlot] = nullptr;
  for (size_t h = 0; h < kFrameHookCount; ++h) {
    if (b.frameHooks & FrameHookBit(FrameHook(h))) hookLists[h][b.hookSlots[h]] = nullptr;
  }
}

void World::QueueStart(Behaviour& behaviour) { pendingStarts.emplace_back(&behaviour); }

void World::ResolveLookups(Behaviour& behaviour) {
  const TypeInfo* type = behaviour.Type();
  if (!type) return;
  for (const LookupInfo& l : type->lookups) {
    // A lookup bound to a scene is skipped elsewhere: one for "Menu" does nothing while scene.name
    // is "Level1", and one without a scene applies everywhere.
    if (l.resolve && l.AppliesIn(scene.name)) l.resolve(behaviour);
  }
}

void World::DeferParentChange(GameObject& child, GameObject* newParent, bool keepWorld) {
  // Held by Ref, as either object may be destroyed before the move is made. The third value
  // records that a null parent was asked for, which tells a move to the root from a parent that
  // has since gone.
  deferredParentChanges.push_back({Ref<GameObject>(&child), Ref<GameObject>(newParent), newParent == nullptr, keepWorld});
}

void World::EndChildWalk() {
  // Walks nest, and only the end of the outermost one may move children; earlier, a list still
  // being walked would change.
  if (--childWalks > 0) return;
  // In the order asked; a move may start walks of its own that defer more moves.
  while (!deferredParentChanges.empty()) {
    // The list is taken out first, so moves deferred during this pass gather in a fresh one and
    // the outer loop handles them next.
    std::vector<ParentChange> changes = std::move(deferredParentChanges);
    deferredParentChanges.clear();
    for (const ParentChange& change : changes) {
      GameObject* child = change.child.Get();
      GameObject* parent = change.parent.Get();
      if (!child || (!change.toRoot && !parent)) continue;  // gone meanwhile
      child->transform.SetParent(parent ? &parent->transform : nullptr, change.keepWorld);
    }
  }
}

void World::BeginBatch() { ++batchDepth; }

void World::EndBatch() {
  assert(batchDepth > 0);
  // Batches nest: a prefab instantiated while a scene is being built takes the depth from 2 back
  // to 1 and wakes nothing; the scene's own EndBatch wakes all.
  if (--batchDepth > 0) return;
  // Taken out before any hook runs, since an Awake may instantiate and so open a batch of its own.
  std::vector<GameObject*> created = std::move(batchCreated);
  batchCreated.clear();
  FinishObjects(created);
}

void World::FinishObjects(const std::vector<GameObject*>& created) {
  // Refs, because the hooks of one object may lead to another being freed before its turn.
  std::vector<Ref<GameObject>> refs(created.begin(), created.end());
  for (GameObject* obj : created) obj->inBatch = false;
  // Flags were kept up to date without hooks while building; now run Awake/OnEnable.
  for (auto& ref : refs) {
    if (GameObject* obj = ref.Get(); obj && obj->ActiveInHierarchy()) obj->NotifyEnableState(true);
  }
}

GameObject* World::InstantiatePlaced(std::string_view resourcePath,
                                     const std::function<void(GameObject&)>& place) {
  if (!source) {
    Log::Error("Instantiate \"" + std::string(resourcePath) + "\": no content is loaded");
    return nullptr;
  }
  // BeginBatch and EndBatch must stay paired, so a failed build does not return early; it goes on
  // to EndBatch and then yields null.
  BeginBatch();
  GameObject* root = source->BuildPrefab(*this, resourcePath, /*runtimeCopy=*/true);
  if (root && place) place(*root);  // before Awake, so the copy wakes where it belongs
  EndBatch();
  if (root) EventLog::Record("instantiated", {{"resource", resourcePath}, {"name", root->Name()}});
  return root;
}

GameObject* World::Instantiate(std::string_view resourcePath) { return InstantiatePlaced(resourcePath, {}); }

GameObject* World::Instantiate(std::string_view resourcePath, const Vec3& position,
                               const Quat& rotation) {
  return InstantiatePlaced(resourcePath, [&](GameObject& root) {
    root.transform.SetPosition(position);
    root.transform.SetRotation(rotation);
  });
}

GameObject* World::Instantiate(std::string_view resourcePath, Transform* parent) {
  return InstantiatePlaced(resourcePath, [&](GameObject& root) {
    // Passing false keeps the prefab's local placement, now measured from the parent. With a null
    // parent the copy stays as built.
    if (parent) root.transform.SetParent(parent, false);
  });
}

// --- Destruction ---------------------------------------------------------------------------

void World::DestroyTree(GameObject* object) {
  // Collect the subtree, deepest last, and run the hooks before anything is freed.
  std::vector<GameObject*> tree{object};
  // The list grows while it is walked, hence the index. Parents come before their children, so
  // going through it backwards frees children first: A with child B with child C is listed A, B, C
  // and freed C, B, A.
  for (size_t i = 0; i < tree.size(); ++i) {
    for (Transform* child : tree[i]->transform.Children()) tree.push_back(&child->GetGameObject());
  }
  std::vector<Ref<Component>> hooks;
  for (GameObject* o : tree) {
    o->destroyPending = true;
    for (auto& c : o->components) hooks.emplace_back(c.get());
  }
  for (auto& ref : hooks) {
    // Only a component told of being enabled is told of the opposite, and only one that awoke gets
    // OnDestroy below. The flag is cleared before the call, so OnDisable does not run twice.
    if (Component* c = ref.Get(); c && c->enabledNotified) {
      c->enabledNotified = false;
      c->OnDisable();
    }
  }
  for (auto& ref : hooks) {
    if (Component* c = ref.Get(); c && c->awoken) c->OnDestroy();
  }
  // Only the top is detached from a parent that lives on; the links inside the tree are undone as
  // each object is freed.
  object->transform.SetParent(nullptr, true);
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) FreeObject(*it);
}

void World::FreeObject(GameObject* object) {
  for (auto& c : object->components) {
    // The slots are read from the behaviour itself, so this must happen while it still exists.
    if (auto* b = ComponentAs<Behaviour>(c.get())) ForgetBehaviour(*b);
  }
  IndexRemove(byName, object->Name(), object);
  IndexRemove(byTag, object->Tag(), object);
  // Detach from whatever is left of the hierarchy without touching freed parents.
  size_t index = object->worldIndex;
  assert(index < objects.size() && objects[index].get() == object);
  std::unique_ptr<GameObject> owned = std::move(objects[index]);
  // The last object fills the gap, which avoids shifting the rest: freeing B from [A, B, C, D]
  // leaves [A, D, C] with D at index 1. So the order of objects is not the order of creation. When
  // the freed object is itself the last, there is nothing to move.
  if (index != objects.size() - 1) {
    objects[index] = std::move(objects.back());
    objects[index]->worldIndex = index;
  }
  objects.pop_back();
  if (Transform* parent = owned->transform.Parent()) {
    auto& siblings = const_cast<std::vector<Transform*>&>(parent->Children());
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &owned->transform), siblings.end());
  }
  for (Transform* child : owned->transform.Children()) {
    // Children are freed before their parents; anything left would dangle.
    assert(false && "child outlived its parent");
    (void)child;
  }
  // Freed last, once the indexes, the lists and the parent no longer point at it, so code run by
  // its destructors cannot find it there.
  owned.reset();
}

void World::DestroyAllSceneObjects() {
  // Gathered first because DestroyTree reorders the objects list, and as Refs because one tree's
  // hooks may cause another root to be freed.
  std::vector<Ref<GameObject>> roots;
  for (auto& o : objects) {
    if (!o->transform.Parent() && !o->persistent) roots.emplace_back(o.get());
  }
  for (auto& ref : roots) {
    if (GameObject* o = ref.Get()) DestroyTree(o);
  }
}

void World::EndFrame() {
  // Destroys asked for in this frame finish before the scene is replaced, so their hooks still run
  // in the old scene.
  ApplyDestroys();
  ApplyPendingSceneLoad();
}

void World::ApplyDestroys() {
  if (componentDestroyQueue.empty() && destroyQueue.empty()) return;
  // A hook may destroy more, so drain until nothing is left.
  while (!componentDestroyQueue.empty() || !destroyQueue.empty()) {
    // Moving the queue out lets hooks add to it freely; the outer loop picks up what they added.
    auto components = std::move(componentDestroyQueue);
    componentDestroyQueue.clear();
    for (auto& ref : components) {
      Component* c = ref.Get();
      if (!c) continue;
      c->destroyPending = true;
      if (c->enabledNotified) {
        c->enabledNotified = false;
        c->OnDisable();
      }
      if (c->awoken) c->OnDestroy();
      // Must come before the erase below, which frees the component and leaves c dangling.
      if (auto* b = ComponentAs<Behaviour>(c)) ForgetBehaviour(*b);
      auto& list = c->owner->components;
      list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }),
                 list.end());
    }
    auto objectsToFree = std::move(destroyQueue);
    destroyQueue.clear();
    for (auto& ref : objectsToFree) {
      if (GameObject* o = ref.Get()) DestroyTree(o);
    }
  }
  // Compact the behaviour lists.
  Compact(behaviours, [](Behaviour& b, size_t slot) { b.worldSlot = slot; });
  for (size_t h = 0; h < kFrameHookCount; ++h) {
    // Hook lists differ in length and gaps, so each one renumbers its own slots.
    Compact(hookLists[h], [h](Behaviour& b, size_t slot) { b.hookSlots[h] = slot; });
  }
}

// --- Scenes --------------------------------------------------------------------------------

int World::SceneCountInBuildList() const {
  return source ? int(source->BuildList().size()) : 0;
}

void World::LoadScene(int buildIndex) {
  if (!source || buildIndex < 0 || buildIndex >= int(source->BuildList().size())) {
    Log::Error("LoadScene: no scene number " + std::to_string(buildIndex) + " in the build list");
    return;
  }
  // Only remembered here; EndFrame does the loading. A later request in the same frame replaces
  // this one.
  pendingScene = source->BuildList()[buildIndex];
}

void World::LoadScene(std::string_view name) { pendingScene = std::string(name); }

void World::ApplyPendingSceneLoad() {
  if (!pendingScene) return;
  std::string name = std::move(*pendingScene);
  // Cleared before building, so a LoadScene called by an Awake of the new scene is kept for the
  // end of a later frame.
  pendingScene.reset();
  BuildScene(name);
}

bool World::LoadSceneNow(std::string_view nameOrNumber) {
  std::string name(nameOrNumber);
  int number = -1;
  auto [ptr, ec] = std::from_chars(name.data(), name.data() + name.size(), number);
  // Only text that is a number from start to end counts as one: "3" is the scene at index 3, "3rd"
  // is a name. Digits too large for an int set ec and are treated as a name too.
  if (ec == std::errc() && ptr == name.data() + name.size()) {
    if (!source || number < 0 || number >= int(source->BuildList().size())) {
      Log::Error("no scene number " + name + " in the build list");
      return false;
    }
    name = source->BuildList()[number];
  }
  // Drops a waiting request, which would otherwise replace this scene at the end of the frame.
  pendingScene.reset();
  return BuildScene(name);
}

bool World::BuildScene(std::string_view name) {
  for (auto& s : systems) s->OnSceneUnloading(*this);
  DestroyAllSceneObjects();
  // Calls whose owner went with the old scene are dropped; those owned by persistent objects carry
  // over, as do their due times.
  delayedCalls.erase(std::remove_if(delayedCalls.begin(), delayedCalls.end(),
                                    [](const DelayedCall& d) { return !d.owner; }),
                     delayedCalls.end());
  scene = SceneInfo{};
  // Set before building and waking, as ResolveLookups compares against this name.
  scene.name = std::string(name);
  if (!source) {
    Log::Error("cannot load scene \"" + scene.name + "\": no content is loaded");
    return false;
  }
  BeginBatch();
  bool ok = source->BuildScene(*this, name, scene);
  // Systems hear of the scene while the batch is still open, so they have handled it before the
  // first Awake runs. This happens even when the build reported failure, and the batch is closed
  // either way.
  for (auto& s : systems) s->OnSceneLoaded(*this, scene);
  EndBatch();
  // What the new scene's Awake destroyed (a second copy of a persistent object, say) goes now,
  // as at the end of any frame, so the first frame of the scene finds only what stays.
  ApplyDestroys();
  EventLog::Record("scene_loaded", {{"name", scene.name}, {"index", scene.buildIndex}});
  return ok;
}

// --- The frame -----------------------------------------------------------------------------

void World::RunPendingStarts() {
  // Start may create objects that need starting too; repeat until none is left that can run.
  while (!pendingStarts.empty()) {
    auto batch = std::move(pendingStarts);
    pendingStarts.clear();
    bool ranAny = false;
    std::vector<Ref<Behaviour>> waiting;
    for (auto& ref : batch) {
      Behaviour* b = ref.Get();
      // A behaviour can be queued more than once; the flag makes later entries harmless.
      if (!b || b->started) continue;
      if (!b->IsActiveAndEnabled()) {
        // It starts when it is first active and enabled. Switched off since it was queued,
        // switching it on queues it again; only one not yet told of that waits here, so
        // objects kept inactive cost nothing frame after frame.
        if (static_cast<Component*>(b)->enabledNotified) waiting.push_back(ref);
        continue;
      }
      // Set before the calls, so an entry queued again during Start is skipped.
      b->started = true;
      ranAny = true;
      // Filled just before Start, so that Start can use them.
      ResolveLookups(*b);
      b->Start();
    }
    // Keep the ones waiting, after any queued meanwhile.
    pendingStarts.insert(pendingStarts.end(), waiting.begin(), waiting.end());
    // Without this, a queue holding only behaviours that wait for activation would loop forever.
    if (!ranAny) break;
  }
  // Anything still queued is waiting for activation; drop duplicates of it later.
  std::vector<Ref<Behaviour>> unique;
  // Keeps the first entry of each behaviour in queue order. Each is compared with all kept so far,
  // so the cost grows with the square of the number waiting.
  for (auto& ref : pendingStarts) {
    Behaviour* b = ref.Get();
    if (!b || b->started) continue;
    bool seen = false;
    for (auto& u : unique) seen = seen || u.Get() == b;
    if (!seen) unique.push_back(ref);
  }
  pendingStarts = std::move(unique);
}

void World::RunFixedStep() {
  time.inFixedStep = true;
  time.fixedTime += time.fixedDeltaTime;
  // Runs in every step, so objects made in one fixed step have started before the next one's
  // FixedUpdate.
  RunPendingStarts();
  RunBehaviours<&Behaviour::FixedUpdate>(*this, behaviours, HookList(FrameHook::FixedUpdate));
  for (auto& s : systems) s->FixedStep(*this);
  time.inFixedStep = false;
}

void World::Step(float deltaSeconds) {
  if (deltaSeconds < 0) deltaSeconds = 0;
  time.unscaledDelta = deltaSeconds;
  time.unscaled += deltaSeconds;
  // Caps a long frame, then scales it: 0.5 s with a maximum of 0.1 and a scale of 2 gives 0.2 s of
  // game time. A negative scale counts as 0, so game time never runs back, while the unscaled
  // clock takes the full 0.5.
  time.frameDelta = std::min(deltaSeconds, time.maximumDeltaTime) * std::max(time.timeScale, 0.0f);
  time.gameTime += time.frameDelta;
  ++time.frames;
  EventLog::SetClock(time.gameTime, time.frames);

  RunPendingStarts();

  // Fixed steps: as many as fit in the game time that passed.
  time.fixedAccumulator += time.frameDelta;
  const double step = time.fixedDeltaTime;
  // The remainder carries over: 0.05 s with a step of 0.02 runs two steps and leaves about 0.01.
  // The small tolerance keeps rounding from putting off a step that is just due, and a step of 0
  // or less runs none instead of looping forever.
  while (step > 0 && time.fixedAccumulator >= step - 1e-9) {
    time.fixedAccumulator -= step;
    RunFixedStep();
  }

  for (auto& s : systems) s->ProcessInput(*this);

  // Run again for what the fixed steps and the input handling created, so it is started before
  // this frame's Update.
  RunPendingStarts();
  RunBehaviours<&Behaviour::Update>(*this, behaviours, HookList(FrameHook::Update));
  for (auto& s : systems) s->AfterUpdate(*this);
  RunBehaviours<&Behaviour::LateUpdate>(*this, behaviours, HookList(FrameHook::LateUpdate));

  RunDelayedCalls();
  RunCoroutines();
  for (auto& s : systems) s->EndOfFrame(*this);
  EndFrame();
  if (BehaviourTimings* timings = BehaviourTimings::Of(*this)) timings->EndFrame();
}


void World::Invoke(Behaviour* owner, float delaySeconds, std::function<void()> action) {
  // Due in game time, so the delay stretches with the time scale and stands still at scale 0.
  delayedCalls.push_back({Ref<Behaviour>(owner), time.gameTime + delaySeconds, std::move(action)});
}

void World::RunDelayedCalls() {
  size_t count = delayedCalls.size();
  std::vector<std::function<void()>> due;
  size_t kept = 0;
  for (size_t i = 0; i < count; ++i) {
    DelayedCall& call = delayedCalls[i];
    if (!call.owner) continue;  // its owner is gone: dropped
    if (call.due <= time.gameTime + 1e-9) {
      // Collected rather than run here, since an action may call Invoke and make the list
      // reallocate under the loop. With A and C due and B not, B moves to index 0 and then A and C
      // run, in the order queued rather than by due time.
      due.push_back(std::move(call.action));
    } else {
      if (kept != i) delayedCalls[kept] = std::move(call);  // never move onto itself
      ++kept;
    }
  }
  // Calls queued by the due ones come after the kept ones.
  std::move(delayedCalls.begin() + count, delayedCalls.end(), delayedCalls.begin() + kept);
  delayedCalls.resize(kept + (delayedCalls.size() - count));
  for (auto& action : due) action();
}

void World::StartCoroutine(Behaviour* owner, Coroutine coroutine) {
  // Release hands the frame over, so from here on the world must destroy it.
  Coroutine::Handle h = coroutine.Release();
  if (!h) return;
  h.resume();  // runs up to its first wait
  // One that finishes without waiting is freed here and never enters the list.
  if (h.done()) {
    h.destroy();
    return;
  }
  coroutines.push_back({Ref<Behaviour>(owner), h});
}

void World::StopCoroutines(Behaviour* owner) {
  for (auto& running : coroutines) {
    if (running.owner.Get() == owner && running.handle) {
      running.handle.destroy();
      // The entry is emptied but stays, because RunCoroutines may be going through the list by
      // index; that function erases it at its end.
      running.handle = {};
    }
  }
}

bool World::CoroutineReady(const Coroutine::Wait& wait) const {
  using Kind = Coroutine::Wait::Kind;
  switch (wait.kind) {
    case Kind::None: return true;
    case Kind::Seconds: return time.gameTime + 1e-9 >= wait.until;
    case Kind::RealtimeSeconds: return time.unscaled + 1e-9 >= wait.until;
    // Strictly greater, so the coroutine resumes once the frame counter has passed the recorded
    // frame, not within it.
    case Kind::Frame: return time.frames > wait.frame;
    case Kind::Until: return !wait.condition || wait.condition();
  }
  return true;
}

void World::RunCoroutines() {
  // Coroutines started during this pass lie beyond count and are first looked at in the next
  // frame.
  size_t count = coroutines.size();
  for (size_t i = 0; i < count; ++i) {
    Coroutine::Handle h = coroutines[i].handle;
    if (!h) continue;
    Behaviour* owner = coroutines[i].owner.Get();
    // An inactive object ends its coroutines for good instead of pausing them. The behaviour's own
    // enabled state is not asked, so disabling it alone lets them go on.
    if (!owner || !owner->GetGameObject().ActiveInHierarchy()) {
      h.destroy();
      coroutines[i].handle = {};
      continue;
    }
    if (!CoroutineReady(h.promise().wait)) continue;
    h.resume();
    if (h.done()) {
      h.destroy();
      // The vector may have grown during resume; index again.
      coroutines[i].handle = {};
    }
  }
  coroutines.erase(std::remove_if(coroutines.begin(), coroutines.end(),
                                  [](const RunningCoroutine& r) { return !r.handle; }),
                   coroutines.end());
}

}  // namespace engine
