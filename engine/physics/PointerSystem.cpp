#include "engine/physics/PointerSystem.h"

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

#include <vector>

namespace engine {

unsigned PointerSystem::PressMask(const Camera& camera) { return kDefaultRaycastLayers & camera.CullingMask(); }

bool PointerSystem::PressTarget(const Camera& camera, const Vec2& screenPoint, RaycastHit& hit) {
  Ray ray = camera.ScreenPointToRay(screenPoint);
  return Physics::Raycast(ray, hit, camera.farClip, PressMask(camera));
}

void PointerSystem::ProcessInput(World& world) {
  // A stopped game clock (the pause) takes no presses on the world: a click on the pause
  // panel must not also open the door behind it. A press made before is forgotten.
  if (world.time.timeScale <= 0.0f) {
    pressed.clear();
    return;
  }
  std::vector<PointerEvent> events = Input::FrameEvents();
  for (const PointerEvent& e : events) {
    if (e.type == PointerEvent::Type::Down) {
      pressed.erase(e.pointerId);
      if (Input::KeptFromWorld(e.pointerId)) continue;  // a modal interface took it
      Camera* camera = Camera::Drawing();
      RaycastHit hit;
      if (!camera || !PressTarget(*camera, e.position, hit)) continue;
      GameObject& target = *hit.gameObject;
      pressed[e.pointerId] = Ref<GameObject>(&target);
      ForEachBehaviour(target, [](Behaviour& b) { b.OnMouseDown(); });
    } else if (e.type == PointerEvent::Type::Up) {
      auto it = pressed.find(e.pointerId);
      if (it == pressed.end()) continue;
      GameObject* target = it->second.Get();
      pressed.erase(it);
      if (target && target->ActiveInHierarchy()) ForEachBehaviour(*target, [](Behaviour& b) { b.OnMouseUp(); });
    }
  }
}

void PointerSystem::OnSceneUnloading(World&) { pressed.clear(); }

}  // namespace engine
