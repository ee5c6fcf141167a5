/*
 * Bakes static geometry into a navmesh, then steps a Detour crowd over it each frame. The mesh,
 * query, filter and crowd sit together in one NavRuntime, while agents hold slots in its crowd.
 * Those slots die with the crowd, so whatever replaces it must first take the agents out and
 * afterwards place them again. A bake also numbers the gates, and ApplyGate finds a gate's
 * polygons by that number to set the flag that both path filters exclude.
 */
#include "engine/nav/NavMeshSystem.h"

#include "engine/content/Content.h"
#include "engine/core/DebugDraw.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavInternal.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshGate.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace engine {

namespace {

// The crowd starts with room for this many agents, or for all of the scene's, and doubles
// whenever one more joins a full crowd.
constexpr int kFirstCrowdCapacity = 64;
// Size of the query's node pool. A Detour search that exhausts it ends with a partial path.
constexpr int kQueryNodes = 4096;
// The navmesh's debug lines are drawn for a second at a time and renewed, so a new bake's
// lines replace the old ones without clearing anyone else's.
constexpr float kNavMeshLineSeconds = 1.0f;

// Detour's four avoidance presets (low .. high), as its demo tunes them.
void SetUpAvoidance(dtCrowd& crowd) {
  dtObstacleAvoidanceParams params;
  // Starts from the crowd's own preset, so the parameters not set below keep Detour's values.
  std::memcpy(&params, crowd.getObstacleAvoidanceParams(0), sizeof(params));
  const unsigned char presets[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
  for (int i = 0; i < 4; ++i) {
    params.velBias = 0.5f;
    params.adaptiveDivs = presets[i][0];
    params.adaptiveRings = presets[i][1];
    params.adaptiveDepth = presets[i][2];
    crowd.setObstacleAvoidanceParams(i, &params);
  }
}

}  // namespace

NavMeshSystem::NavMeshSystem() : runtime(std::make_unique<NavRuntime>()) {}

NavMeshSystem::~NavMeshSystem() {
  // Runs while the runtime still exists, as members are destroyed after this body. Clearing the
  // back pointer keeps a surviving agent from reaching a dead system.
  for (NavMeshAgent* a : agents) {
    a->LeaveCrowd();
    a->system = nullptr;
  }
}

bool NavMeshSystem::HasNavMesh() const { return runtime->Ready(); }

const NavBakeSettings& NavMeshSystem::Settings() const { return runtime->settings; }

void NavMeshSystem::OnSceneUnloading(World&) {
  for (NavMeshAgent* a : agents) a->LeaveCrowd();
  runtime->Reset();
  meshLinesUntil = -1;
}

void NavMeshSystem::OnSceneLoaded(World& world, const SceneInfo& scene) {
  settingsErrors.clear();
  std::string file = "scenes/" + scene.name + ".json";
  sceneSettings = ReadNavBakeSettings(scene.settings, file, settingsErrors);
  if (Content* content = world.GetContent()) {
    content->Report(settingsErrors);
  } else {
    // Without a Content to report to, each problem is logged under its own text as key, so loading
    // the scene again does not repeat it.
    for (const ContentError& e : settingsErrors) Log::Once(LogLevel::Error, "content:" + e.ToString(), e.ToString());
  }
  Bake(world, sceneSettings);
}

// Returns to the loaded scene's settings even if the last Bake was given others; those are kept
// only in the runtime.
void NavMeshSystem::Rebake(World& world) { Bake(world, sceneSettings); }

void NavMeshSystem::Bake(World& world, const NavBakeSettings& settings) {
  for (NavMeshAgent* a : agents) a->LeaveCrowd();
  runtime->Reset();
  runtime->settings = settings;
  // A time before any game time, so the next AfterUpdate with drawing on shows the new mesh at
  // once.
  meshLinesUntil = -1;

  NavGeometry geometry = CollectStaticGeometry(world);
  // Has to come before the build, which needs the gate volumes to give their floor its own areas.
  CollectGates(world, geometry);
  runtime->mesh = BuildNavMesh(geometry, settings, &lastBake);
  if (!runtime->mesh) {
    if (!geometry.Empty()) {
      Log::Warning("navmesh: the static geometry of \"" + world.ActiveScene().name + "\" has nothing to walk on");
    }
    // There is no crowd at this point, so AfterUpdate returns before it touches the agents.
    return;  // agents stay where they are
  }
  runtime->query.reset(dtAllocNavMeshQuery());
  if (!runtime->query || dtStatusFailed(runtime->query->init(runtime->mesh.get(), kQueryNodes)) || !CreateCrowd(kFirstCrowdCapacity)) {
    Log::Error("navmesh: Detour could not set up its queries");
    runtime->Reset();
    return;
  }
  char line[160];
  std::snprintf(line, sizeof(line), "navmesh: %d polygons in %d tiles from %d triangles, %.1f ms", lastBake.polygons,
                lastBake.tiles, lastBake.triangles, lastBake.milliseconds);
  Log::Debug(line);
  // Serves direct queries only; the crowd plans with a filter of its own, which CreateCrowd sets
  // to match.
  runtime->filter.setExcludeFlags(kNavClosedFlag);
  // New polygons know nothing of gates closed earlier, so the flags are applied before agents are
  // placed.
  for (auto& g : gates) {
    if (NavMeshGate* gate = g.Get()) ApplyGate(*gate);
  }
  for (NavMeshAgent* a : agents) a->Place(*runtime);
}

void NavMeshSystem::CollectGates(World& world, NavGeometry& geometry) {
  // Numbers from the previous bake are void. A gate that is now disabled or over the limit keeps
  // 0, and ApplyGate skips it.
  for (auto& g : gates) {
    if (NavMeshGate* gate = g.Get()) gate->area = 0;
  }
  gates.clear();
  unsigned char area = kFirstGateArea;
  for (GameObject* obj : world.AllObjects()) {
    if (!obj->ActiveInHierarchy()) continue;
    for (NavMeshGate* gate : obj->GetComponents<NavMeshGate>()) {
      if (!gate->Enabled()) continue;
      if (area > kLastGateArea) {
        Log::Once(LogLevel::Warning, "navmesh gates", "navmesh: more gates than a navmesh can tell apart; the rest block nothing");
        return;
      }
      NavGateVolume volume;
      gate->WorldBounds(volume.boundsMin, volume.boundsMax);
      volume.area = area;
      gate->area = area++;
      geometry.gates.push_back(volume);
      gates.emplace_back(gate);
    }
  }
}

void NavMeshSystem::ApplyGate(const NavMeshGate& gate) {
  if (!runtime->mesh || gate.area == 0) return;
  dtNavMesh& mesh = *runtime->mesh;
  // Detour's public getTile is the const overload, hence the const view for reading; the flags are
  // written through the mutable reference.
  const dtNavMesh& tiles = mesh;
  for (int t = 0; t < tiles.getMaxTiles(); ++t) {
    const dtMeshTile* tile = tiles.getTile(t);
    if (!tile || !tile->header) continue;
    dtPolyRef base = mesh.getPolyRefBase(tile);
    for (int p = 0; p < tile->header->polyCount; ++p) {
      const dtPoly& poly = tile->polys[p];
      if (poly.getArea() != gate.area) continue;
      unsigned short flags = poly.flags;
      // Changes the closed bit alone and keeps the polygon's other flags.
      flags = gate.Closed() ? flags | kNavClosedFlag : flags & ~kNavClosedFlag;
      // A polygon's reference is its tile's base with the polygon index in the low bits: polygon 3
      // is base | 3.
      mesh.setPolyFlags(base | dtPolyRef(p), flags);
    }
  }
}

bool NavMeshSystem::CreateCrowd(int capacity) {
  runtime->crowd.reset(dtAllocCrowd());
  // Detour sizes its neighbour grid and placement search by this radius. With a baked radius of
  // 0.3 and agents of 0.4 it is 0.5; one agent of 0.8 raises it to 0.8.
  float maxRadius = std::max(runtime->settings.agentRadius, 0.5f);
  for (NavMeshAgent* a : agents) maxRadius = std::max(maxRadius, a->radius);
  // Asking for 64 with 100 enabled agents gives 100, so all of them fit without growing.
  crowdCapacity = std::max({capacity, kFirstCrowdCapacity, int(agents.size())});
  if (!runtime->crowd || !runtime->crowd->init(crowdCapacity, maxRadius, runtime->mesh.get())) {
    runtime->crowd.reset();
    crowdCapacity = 0;
    return false;
  }
  SetUpAvoidance(*runtime->crowd);
  runtime->crowd->getEditableFilter(0)->setExcludeFlags(kNavClosedFlag);
  return true;
}

void NavMeshSystem::GrowCrowd() {
  std::vector<NavMeshAgent*> inCrowd;
  for (NavMeshAgent* a : agents) {
    // Remembers who held a slot before clearing it; an agent that was not in the crowd is not made
    // to rejoin.
    if (a->slot >= 0) inCrowd.push_back(a);
    a->slot = -1;  // the old crowd goes with its slots
  }
  if (!CreateCrowd(crowdCapacity * 2)) {
    Log::Error("navmesh: no memory for a crowd of " + std::to_string(crowdCapacity * 2) + " agents; agents stay put");
    return;
  }
  for (NavMeshAgent* a : inCrowd) a->Rejoin(*runtime);
}

int NavMeshSystem::AgentsInCrowd() const {
  return int(std::count_if(agents.begin(), agents.end(), [](const NavMeshAgent* a) { return a->slot >= 0; }));
}

void NavMeshSystem::AddAgent(NavMeshAgent& agent) {
  if (std::find(agents.begin(), agents.end(), &agent) == agents.end()) agents.push_back(&agent);
  agent.system = this;
  // The newcomer has no slot yet and is not counted: with 64 of 64 taken, the 65th agent doubles
  // the room to 128 before it is placed. Growing can fail and leave no crowd, so the next line
  // checks again.
  if (runtime->crowd && agent.slot < 0 && AgentsInCrowd() >= crowdCapacity) GrowCrowd();
  if (runtime->crowd) agent.Place(*runtime);
}

void NavMeshSystem::RemoveAgent(NavMeshAgent& agent) {
  agent.LeaveCrowd();
  agents.erase(std::remove(agents.begin(), agents.end(), &agent), agents.end());
}

void NavMeshSystem::AfterUpdate(World& world) {
  bool drawing = DebugDraw::Enabled();
  if (drawing && runtime->mesh && world.time.time() >= meshLinesUntil) {
    DrawNavMesh(kNavMeshLineSeconds);
    meshLinesUntil = world.time.time() + kNavMeshLineSeconds;
  }
  if (!runtime->crowd) return;

  // Outside moves and speed settings first, then one crowd step, then the write-back.
  for (NavMeshAgent* a : agents) a->BeforeCrowdUpdate(*runtime);
  float dt = world.time.deltaTime();
  // While game time stands still the crowd is not stepped, but both agent passes still run, so
  // AfterCrowdUpdate must cope with a dt of 0.
  if (dt > 0) runtime->crowd->update(dt, nullptr);
  for (NavMeshAgent* a : agents) a->AfterCrowdUpdate(*runtime, dt);

  if (drawing) {
    const Color pathColor{1.0f, 0.55f, 0.1f, 1};
    for (NavMeshAgent* a : agents) {
      std::vector<Vec3> corners = a->PathCorners();
      for (size_t i = 1; i < corners.size(); ++i) DebugDraw::AddLine(corners[i - 1], corners[i], pathColor);
    }
  }
}

void NavMeshSystem::DrawNavMesh(float seconds) const {
  if (!runtime->mesh || !DebugDraw::Enabled()) return;
  const dtNavMesh& mesh = *runtime->mesh;
  const Color outline{0.1f, 0.8f, 1.0f, 1};  // the navmesh's border: walls and drops
  const Color inner{0.1f, 0.4f, 0.6f, 1};    // between polygons
  const Vec3 lift(0, 0.05f, 0);               // just above the floor
  for (int t = 0; t < mesh.getMaxTiles(); ++t) {
    const dtMeshTile* tile = mesh.getTile(t);
    if (!tile || !tile->header) continue;
    for (int p = 0; p < tile->header->polyCount; ++p) {
      const dtPoly& poly = tile->polys[p];
      if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
      for (int e = 0; e < poly.vertCount; ++e) {
        // Detour stores 0 for a border, a DT_EXT_LINK value for an edge on the tile's side, and
        // otherwise the neighbour's index plus one. In polygon 5 a value of 3 means polygon 2,
        // which has already drawn the edge.
        unsigned short neighbour = poly.neis[e];
        // Each inner edge once, from the polygon with the lower index.
        if (neighbour != 0 && !(neighbour & DT_EXT_LINK) && int(neighbour - 1) < p) continue;
        Vec3 a = ToVec3(&tile->verts[poly.verts[e] * 3]);
        Vec3 b = ToVec3(&tile->verts[poly.verts[(e + 1) % poly.vertCount] * 3]);
        DebugDraw::AddLine(a + lift, b + lift, neighbour == 0 ? outline : inner, seconds);
      }
    }
  }
}

}  // namespace engine
