#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/ContentSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lookup.h"
#include "engine/core/Outside.h"
#include "engine/core/Random.h"
#include "engine/core/StringMap.h"
#include "engine/core/System.h"
#include "engine/core/Time.h"

#include <nlohmann/json.hpp>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Content;

// The loaded scene: its name, build number (-1 when not in the build list) and the scene
// file's "settings" object (navmesh bake settings, lighting, ...).
struct SceneInfo {
  std::string name;
  int buildIndex = -1;
  nlohmann::json settings = nlohmann::json::object();
};

// Everything that runs: the objects of the loaded scene and the persistent ones, the clocks,
// the random source, the engine systems, delayed calls and timed sequences, scene loading.
// One world is current at a time (the latest constructed); game code reaches it through its
// components.
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World* Current();

  Time time;
  Random random;
  // Everything the run takes from outside the program passes here, so it can be recorded and
  // given again in a replay.
  Outside outside;
  // The screen (or window) size in pixels; headless runs keep the 1920×1080 reference.
  struct Screen {
    int width = 1920;
    int height = 1080;
    // Set by a replay: the game keeps the size it was recorded at, whatever the window's, and
    // the window shows it scaled to fit.
    bool pinned = false;
  } screen;

  // --- Objects ---------------------------------------------------------------------------
  // A new empty, active root object in the current scene. Its components' Awake runs as they
  // are added.
  GameObject* CreateObject(std::string name);
  // An active object with this name (loaded scene and persistent objects), or null.
  // Constant time for distinct names.
  GameObject* Find(std::string_view name) const;
  // Like Find, but also returns inactive objects (scripts and content references use it).
  GameObject* FindIncludingInactive(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  // Every object, active or not, in creation order (a copy: safe to change the world while
  // walking it).
  std::vector<GameObject*> AllObjects() const;
  size_t ObjectCount() const { return objects.size(); }

  // Destroy takes effect at the end of the frame; until then the object still exists.
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  // Keeps a root object (and its children) across scene loads.
  void DontDestroyOnLoad(GameObject* object);

  // Creates a copy of a prefab resource ("UI/infobox", "Sound/doorOpen", ...). Awake runs at
  // once, Start before its first Update. Null (and a logged error) if the resource is missing.
  GameObject* Instantiate(std::string_view resourcePath);
  GameObject* Instantiate(std::string_view resourcePath, const Vec3& position,
                          const Quat& rotation);
  GameObject* Instantiate(std::string_view resourcePath, Transform* parent);
  // The same for a declared resource (TypeBuilder::UsesResource).
  GameObject* Instantiate(const Prefab& prefab) { return Instantiate(prefab.path); }
  GameObject* Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation) {
    return Instantiate(prefab.path, position, rotation);
  }
  GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    return Instantiate(prefab.path, parent);
  }

  // --- Scenes ----------------------------------------------------------------------------
  const SceneInfo& ActiveScene() const { return scene; }
  // Loads at the end of the current frame: the old scene's objects are destroyed (persistent
  // ones kept), the new scene's objects created, then Awake, OnEnable, Start in creation order.
  void LoadScene(int buildIndex);
  void LoadScene(std::string_view name);
  bool SceneLoadPending() const { return pendingScene.has_value(); }
  // Loads at once (the application's first scene, tests). False and a logged error if the
  // scene cannot be loaded; the world is then left empty.
  bool LoadSceneNow(std::string_view nameOrNumber);
  int SceneCountInBuildList() const;

  // The content the world loads from (engine/content/Content.h); the world itself reaches it
  // only as a ContentSource.
  template <class C>
  void SetContent(std::shared_ptr<C> c) {
    content = c.get();
    source = std::move(c);
  }
  Content* GetContent() const { return content; }
  ContentSource* Source() const { return source.get(); }

  // --- Systems ---------------------------------------------------------------------------
  // Systems are reached by their type, through a number each type gets on first use (no
  // type names compared); a second system of the same type is run but not returned.
  template <class T>
  T* AddSystem(std::unique_ptr<T> system) {
    T* raw = system.get();
    const size_t slot = TypeSlot<SlotSeries::System, T>();
    if (slot >= systemsByType.size()) systemsByType.resize(slot + 1, nullptr);
    if (!systemsByType[slot]) systemsByType[slot] = raw;
    systems.push_back(std::move(system));
    return raw;
  }
  template <class T>
  T* GetSystem() const {
    const size_t slot = TypeSlot<SlotSeries::System, T>();
    return slot < systemsByType.size() ? static_cast<T*>(systemsByType[slot]) : nullptr;
  }

  // --- Services --------------------------------------------------------------------------
  // State a part of the engine keeps for one world (the input, the enabled cameras, the debug
  // lines, the audio listeners, the advertising manager, ...): made on first use and gone
  // with the world, so every world starts clean. T must be default-constructible.
  template <class T>
  T& Service() const {
    const size_t slot = TypeSlot<SlotSeries::Service, T>();
    if (slot >= services.size()) services.resize(slot + 1);
    if (!services[slot]) services[slot] = std::make_unique<ServiceHolder<T>>();
    return static_cast<ServiceHolder<T>&>(*services[slot]).value;
  }

  // --- The frame -------------------------------------------------------------------------
  // Runs one frame of `deltaSeconds` (real time): fixed steps, input, Update, AfterUpdate,
  // LateUpdate, delayed calls and sequences, end of frame.
  void Step(float deltaSeconds);
  // Starts pending behaviours now (Start before first Update); the frame does this itself.
  void RunPendingStarts();
  // Applies pending destroys and a pending scene load; the frame does this itself.
  void EndFrame();

  void Invoke(Behaviour* owner, float delaySeconds, std::function<void()> action);
  void StartCoroutine(Behaviour* owner, Coroutine coroutine);
  void StopCoroutines(Behaviour* owner);

  // Set when Application Quit was asked for; the frame loop stops.
  bool quitRequested = false;

  // --- Building objects (the content loader) ---------------------------------------------
  // Objects created between BeginBatch and EndBatch get their Awake/OnEnable only at EndBatch,
  // all in creation order, once every one of them exists.
  void BeginBatch();
  void EndBatch();
  bool InBatch() const { return batchDepth > 0; }

  // Internal: called by GameObject.
  void OnObjectRenamed(GameObject& object, const std::string& oldName);
  void OnObjectRetagged(GameObject& object, const std::string& oldTag);
  void RegisterComponent(Component& component);
  void QueueStart(Behaviour& behaviour);
  // Walks over an object's children (GameObject) and the parent changes that wait for them.
  void BeginChildWalk() { ++childWalks; }
  void EndChildWalk();
  void DeferParentChange(GameObject& child, GameObject* newParent, bool keepWorld);

  // Fills a behaviour's declared lookups (TypeBuilder::FindsObject, ...); runs just before
  // its Start.
  void ResolveLookups(Behaviour& behaviour);

 private:
  struct ServiceBase {
    virtual ~ServiceBase() = default;
  };
  template <class T>
  struct ServiceHolder : ServiceBase {
    T value{};
  };
  // Each type's index in a per-type table of every world (services, systems): dense numbers,
  // one series per table, handed out on a type's first use.
  enum class SlotSeries { Service, System };
  static size_t NextSlot(SlotSeries series);
  template <SlotSeries Series, class T>
  static size_t TypeSlot() {
    static const size_t slot = NextSlot(Series);
    return slot;
  }

  struct DelayedCall {
    Ref<Behaviour> owner;
    double due;
    std::function<void()> action;
  };
  struct RunningCoroutine {
    Ref<Behaviour> owner;
    Coroutine::Handle handle;
  };

  GameObject* AddObject(std::string name);
  GameObject* InstantiatePlaced(std::string_view resourcePath,
                                const std::function<void(GameObject&)>& place);
  void FreeObject(GameObject* object);
  void DestroyTree(GameObject* object);
  void DestroyAllSceneObjects();
  void ApplyPendingSceneLoad();
  // Carries out the queued destroys (components, then objects) and their hooks.
  void ApplyDestroys();
  bool BuildScene(std::string_view name);
  void RunFixedStep();
  void RunDelayedCalls();
  void RunCoroutines();
  void ResumeCoroutine(RunningCoroutine& running);
  bool CoroutineReady(const Coroutine::Wait& wait) const;
  void FinishObjects(const std::vector<GameObject*>& created);
  // Objects by name or tag; looked up with a string_view, without making a string.
  using NameIndex = StringMap<std::vector<GameObject*>>;
  void IndexAdd(NameIndex& index, const std::string& key, GameObject* object);
  void IndexRemove(NameIndex& index, const std::string& key, GameObject* object);

  // First, so the services outlive the objects and systems that use them while going away.
  mutable std::vector<std::unique_ptr<ServiceBase>> services;
  std::vector<std::unique_ptr<GameObject>> objects;
  NameIndex byName;
  NameIndex byTag;
  // Every behaviour, and for each frame hook those whose class has one of its own (the rest
  // would run Behaviour's empty one); each may hold nulls until compacted at the end of a frame.
  std::vector<Behaviour*> behaviours;
  std::array<std::vector<Behaviour*>, kFrameHookCount> hookLists;
  const std::vector<Behaviour*>& HookList(FrameHook hook) const { return hookLists[size_t(hook)]; }
  // Takes a behaviour that is going away off the lists.
  void ForgetBehaviour(Behaviour& behaviour);
  std::vector<Ref<Behaviour>> pendingStarts;
  std::vector<Ref<GameObject>> destroyQueue;
  std::vector<Ref<Component>> componentDestroyQueue;
  std::vector<DelayedCall> delayedCalls;
  std::vector<RunningCoroutine> coroutines;
  std::vector<std::unique_ptr<System>> systems;  // in the frame's order
  std::vector<System*> systemsByType;            // by TypeSlot; null where none
  std::vector<GameObject*> batchCreated;
  int batchDepth = 0;
  struct ParentChange {
    Ref<GameObject> child;
    Ref<GameObject> parent;
    bool toRoot;
    bool keepWorld;
  };
  int childWalks = 0;
  std::vector<ParentChange> deferredParentChanges;

  SceneInfo scene;
  std::optional<std::string> pendingScene;
  std::shared_ptr<ContentSource> source;
  Content* content = nullptr;

  friend class GameObject;
};

// The world the running game belongs to (the one constructed last); asserts there is one.
World& CurrentWorld();

// The current world's service T; outside any world, one kept for that case (so a front end
// may set things up before its world exists, and nothing crashes).
template <class T>
T& CurrentService() {
  if (World* world = World::Current()) return world->Service<T>();
  static T outsideAnyWorld{};
  return outsideAnyWorld;
}

}  // namespace engine
