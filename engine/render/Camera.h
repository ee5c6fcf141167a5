#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/math/Ray.h"

#include <vector>

namespace engine {

template <class T>
class TypeBuilder;

// A view into the world. The enabled camera with the highest depth draws the world; an overlay
// camera (the hand camera) draws only its culling layers over it, after clearing depth, as
// long as its own depth is higher: cameras draw in depth order, so a world camera above the
// overlay (a hiding place's own view, a catch camera) covers what it drew.
// Screen points are in pixels with the origin at the bottom left.
class Camera : public Component {
 public:
  float fieldOfView = 60.0f;   // vertical, degrees
  float nearClip = 0.05f;      // metres
  float farClip = 300.0f;      // metres
  float depth = 0.0f;
  bool overlay = false;
  // Layers drawn, by name; empty = every layer except "Hand" for world cameras, and only "Hand"
  // for overlay cameras.
  std::vector<std::string> cullingLayers;
  Color background{0.02f, 0.02f, 0.04f, 1};

  static void Bind(TypeBuilder<Camera>& t);

  void OnEnable() override;
  void OnDisable() override;

  // The camera that draws the world now (enabled, active, not overlay, highest depth), or null.
  static Camera* Drawing();
  // The first enabled camera tagged "MainCamera", else Drawing().
  static Camera* Main();
  static const std::vector<Camera*>& AllEnabled();
  // The enabled overlay cameras that draw over the world camera `world` (null: every one),
  // by depth.
  static std::vector<Camera*> Overlays(const Camera* world);
  // This overlay camera draws over `world`: it is an overlay of higher depth.
  bool DrawsOver(const Camera& world) const { return overlay && !world.overlay && depth > world.depth; }

  // Screen size in pixels the camera projects to (the world's screen).
  Vec2 ScreenSize() const;
  Ray ScreenPointToRay(const Vec2& screenPoint) const;
  // x, y in pixels, z = distance in front of the camera (negative: behind).
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix(float aspect) const;
  // The culling mask as layer bits.
  unsigned CullingMask() const;
};

}  // namespace engine
