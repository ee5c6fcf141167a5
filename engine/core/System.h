#pragma once

namespace engine {

class World;
struct SceneInfo;

// An engine module that takes part in the frame (physics, navigation, input, audio, ...).
// The world calls the hooks in the frame's order:
//   fixed steps: behaviours' FixedUpdate, then FixedStep (physics step, contact events)
//   ProcessInput (UI pointer events, then 3D pointer events)
//   behaviours' Update, then AfterUpdate (agents, animators, audio), behaviours' LateUpdate
//   delayed calls and timed sequences, then EndOfFrame
class System {
 public:
  virtual ~System() = default;
  // After a scene's objects are created and before their Awake.
  virtual void OnSceneLoaded(World&, const SceneInfo&) {}
  // Before the old scene's objects are destroyed.
  virtual void OnSceneUnloading(World&) {}
  virtual void FixedStep(World&) {}
  virtual void ProcessInput(World&) {}
  virtual void AfterUpdate(World&) {}
  virtual void EndOfFrame(World&) {}
};

}  // namespace engine
