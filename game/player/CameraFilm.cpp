/*
 * Each frame lifts the camera, moves the marker if its delay has passed, and only then turns the
 * camera, so the view is aimed using both new positions. Start must read the camera's y first,
 * because Update writes the height from StartPos and not from the transform.
 */
#include "game/player/CameraFilm.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/World.h"

namespace game {

namespace {
constexpr const char* kMarkerName = "PromoSphere";
}

void CameraFilm::Bind(engine::TypeBuilder<CameraFilm>& t) {
  t.Field("StartPos", &CameraFilm::StartPos)
      .Field("Timer1", &CameraFilm::Timer1)
      .Field("PromoSphere", &CameraFilm::PromoSphere)
      .FindsObject(kMarkerName, &CameraFilm::PromoSphere);
}

void CameraFilm::Start() {
  StartPos = GetTransform().Position().y;
}

void CameraFilm::Update() {
  const float dt = GetWorld().time.deltaTime();
  engine::Transform& self = GetTransform();

  // Rise.
  StartPos += kRiseSpeed * dt;
  engine::Vec3 position = self.Position();
  self.SetPosition(engine::Vec3(position.x, StartPos, position.z));

  // The marker drifts once the delay is over.
  Timer1 -= dt;
  engine::GameObject* marker = PromoSphere.Get();
  if (!marker) return;
  // World space keeps the drift on the world's axes however the marker is turned.
  if (Timer1 < 0.0f) marker->transform.Translate(engine::Vec3(kDriftSpeed * dt, kDriftSpeed * dt, 0.0f), engine::Space::World);
  // Keep it in view.
  self.LookAt(marker->transform);
}

}  // namespace game
