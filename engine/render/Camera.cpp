/*
 * Keeps a list per world of enabled cameras, picks from it the ones to draw with, and converts
 * between world and screen coordinates. OnEnable and OnDisable maintain the list, whose order
 * settles ties between equal depths. The static queries read the current world's list, while the
 * conversions use the camera's own world for the screen size. Both conversions share one
 * convention: +Z forward, with screen centre at 0 and edges at -1 and 1.
 */
#include "engine/render/Camera.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {
// The enabled cameras of a world, in the order they were enabled.
struct EnabledCameraList {
  std::vector<Camera*> cameras;
};
std::vector<Camera*>& EnabledCameras() { return CurrentService<EnabledCameraList>().cameras; }
std::vector<Camera*>& EnabledCameras(World& world) { return world.Service<EnabledCameraList>().cameras; }
}  // namespace

void Camera::Bind(TypeBuilder<Camera>& t) {
  // The angle stays below 180 because the projection uses the tangent of its half, which has no
  // finite value at 90 degrees.
  t.Field("fieldOfView", &Camera::fieldOfView, {.min = 1, .max = 179, .unit = "degrees"})
      .Field("nearClip", &Camera::nearClip, {.min = 0.0001, .unit = "m"})
      .Field("farClip", &Camera::farClip, {.min = 0.0001, .unit = "m"})
      .Field("depth", &Camera::depth)
      .Field("overlay", &Camera::overlay)
      .Field("cullingLayers", &Camera::cullingLayers)
      .Field("background", &Camera::background);
}

void Camera::OnEnable() { EnabledCameras(GetWorld()).push_back(this); }

void Camera::OnDisable() {
  auto& list = EnabledCameras(GetWorld());
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

const std::vector<Camera*>& Camera::AllEnabled() { return EnabledCameras(); }

Camera* Camera::Drawing() {
  Camera* best = nullptr;
  for (Camera* c : EnabledCameras()) {
    if (c->overlay) continue;
    if (!best || c->depth > best->depth) best = c;  // ties: the earlier enabled wins
  }
  return best;
}

// The tag decides before depth or overlay: the first enabled camera that carries it wins, and only
// without one does the choice fall to Drawing.
Camera* Camera::Main() {
  for (Camera* c : EnabledCameras()) {
    if (c->GetGameObject().CompareTag("MainCamera")) return c;
  }
  return Drawing();
}

// A null world camera selects every enabled overlay.
std::vector<Camera*> Camera::Overlays(const Camera* world) {
  std::vector<Camera*> out;
  for (Camera* c : EnabledCameras()) {
    if (c->overlay && (!world || c->DrawsOver(*world))) out.push_back(c);
  }
  // Lower depths come first; the stable sort keeps equal depths in the order they were enabled.
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return out;
}

Vec2 Camera::ScreenSize() const {
  const auto& s = GetWorld().screen;
  return Vec2(float(s.width), float(s.height));
}

Ray Camera::ScreenPointToRay(const Vec2& p) const {
  Vec2 size = ScreenSize();
  float aspect = size.y > 0 ? size.x / size.y : 1.0f;
  float t = std::tan(fieldOfView * 0.5f * kDeg2Rad);
  // Maps 0..width to -1..1. On an 800 by 600 screen with a 90 degree field, the point (800, 300)
  // gives nx 1 and ny 0, so local is about (1.33, 0, 1).
  float nx = size.x > 0 ? 2.0f * p.x / size.x - 1.0f : 0.0f;
  float ny = size.y > 0 ? 2.0f * p.y / size.y - 1.0f : 0.0f;
  Vec3 local(nx * t * aspect, ny * t, 1.0f);
  const Transform& tr = GetTransform();
  Ray ray;
  ray.direction = Normalized(tr.Rotation() * local);
  // local has z = 1, so scaling it by nearClip starts the ray on the near plane.
  ray.origin = tr.Position() + tr.Rotation() * (local * nearClip);
  return ray;
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  Vec2 size = ScreenSize();
  float aspect = size.y > 0 ? size.x / size.y : 1.0f;
  float t = std::tan(fieldOfView * 0.5f * kDeg2Rad);
  Vec3 local = GetTransform().InverseTransformDirection(world - GetTransform().Position());
  // A point level with the camera would mean dividing by almost zero; it gets the screen centre
  // instead.
  if (std::fabs(local.z) < 1e-6f) return Vec3(size * 0.5f, local.z);
  float nx = local.x / (local.z * t * aspect);
  float ny = local.y / (local.z * t);
  // The third component is the distance along the camera's forward axis. It is negative behind the
  // camera, where x and y come out mirrored, so callers should check it first.
  return Vec3((nx + 1.0f) * 0.5f * size.x, (ny + 1.0f) * 0.5f * size.y, local.z);
}

Mat4 Camera::ViewMatrix() const {
  // Our forward is +Z with +X to the right: a left-handed view.
  const Transform& tr = GetTransform();
  Vec3 eye = tr.Position();
  return glm::lookAtLH(eye, eye + tr.Forward(), tr.Up());
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
  // The _NO variant maps depth to -1..1, OpenGL's clip range.
  return glm::perspectiveLH_NO(fieldOfView * kDeg2Rad, aspect, nearClip, farClip);
}

unsigned Camera::CullingMask() const {
  // With no layers listed, an overlay draws just the Hand layer and other cameras draw everything
  // else.
  if (cullingLayers.empty()) return overlay ? LayerBit(Layer::Hand) : ~LayerBit(Layer::Hand);
  unsigned mask = 0;
  for (const std::string& name : cullingLayers) {
    Layer l;
    // Unknown names add nothing, so a list of only such names gives mask 0 and not the default
    // above.
    if (LayerFromName(name, l)) mask |= LayerBit(l);
  }
  return mask;
}

}  // namespace engine
