#pragma once
// Navigation: bakes the navmesh when a scene loads and moves the agents each frame (a Detour
// crowd, so agents steer around each other). The crowd owns each agent's position; after
// the behaviours' Update the system copies it back to the agent's object.
#include "engine/content/ContentError.h"
#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/nav/NavMeshBuilder.h"

#include <memory>
#include <vector>

namespace engine {

class NavMeshAgent;
class NavMeshGate;
struct NavRuntime;

class NavMeshSystem : public System {
 public:
  NavMeshSystem();
  ~NavMeshSystem() override;

  void OnSceneLoaded(World& world, const SceneInfo& scene) override;
  void OnSceneUnloading(World& world) override;
  void AfterUpdate(World& world) override;

  // Bakes again from what is static now, with the loaded scene's settings or others (tools,
  // tests). Agents rejoin the new crowd where they stand, without a destination.
  void Rebake(World& world);
  void Bake(World& world, const NavBakeSettings& settings);
  bool HasNavMesh() const;
  const NavBakeSettings& Settings() const;
  const NavBakeReport& LastBake() const { return lastBake; }
  // Problems with the loaded scene's "navmesh" settings (unknown keys, unusable values), for
  // content checks; they are also logged once.
  const ContentErrors& SettingsErrors() const { return settingsErrors; }

  // Adds the navmesh polygons' edges to the debug lines for `seconds` of game time. While
  // debug drawing is on the system does this by itself, renewing them every second.
  void DrawNavMesh(float seconds) const;

  // Agents join while enabled.
  void AddAgent(NavMeshAgent& agent);
  void RemoveAgent(NavMeshAgent& agent);
  int AgentCount() const { return int(agents.size()); }
  // How many agents the crowd has room for now (it grows as agents join).
  int CrowdCapacity() const { return crowdCapacity; }

  // Flags a gate's polygons closed or open, as the gate says now.
  void ApplyGate(const NavMeshGate& gate);

  // The Detour objects, for engine/nav's own sources.
  NavRuntime& Runtime() { return *runtime; }
  const NavRuntime& Runtime() const { return *runtime; }

 private:
  // A new crowd for at least `capacity` agents (and all enabled ones); false without memory.
  bool CreateCrowd(int capacity);
  // Twice the room: the crowd is built anew and its agents rejoin it, keeping their destinations.
  void GrowCrowd();
  int AgentsInCrowd() const;
  void CollectGates(World& world, NavGeometry& geometry);

  std::unique_ptr<NavRuntime> runtime;
  std::vector<NavMeshAgent*> agents;
  std::vector<Ref<NavMeshGate>> gates;  // those in the last bake
  NavBakeSettings sceneSettings;
  NavBakeReport lastBake;
  ContentErrors settingsErrors;
  float meshLinesUntil = -1;  // game time the navmesh's debug lines last until
  int crowdCapacity = 0;
};

}  // namespace engine
