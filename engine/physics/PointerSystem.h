#pragma once
// Presses on 3D objects: each pointer press this frame is cast as a ray from the drawing
// camera; the object owning the first collider hit gets OnMouseDown, and the release of that
// pointer goes to the same object (OnMouseUp) wherever the pointer is by then. While the time
// scale is 0 (the game is paused) the world takes no presses or releases at all.
#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/math/Math.h"

#include <map>

namespace engine {

class Camera;
class GameObject;
struct RaycastHit;

class PointerSystem : public System {
 public:
  void ProcessInput(World& world) override;
  void OnSceneUnloading(World& world) override;

  // The layers a press can reach through `camera`: those it draws, "IgnoreRaycast" excluded.
  static unsigned PressMask(const Camera& camera);
  // What a press at a screen point would reach (null: nothing), exactly as a press does.
  static bool PressTarget(const Camera& camera, const Vec2& screenPoint, RaycastHit& hit);

 private:
  std::map<int, Ref<GameObject>> pressed;  // by pointer id
};

}  // namespace engine
