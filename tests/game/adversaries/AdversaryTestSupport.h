#pragma once
// Helpers for the adversaries' tests: where to stand to be at a given distance and angle from
// one, and how often a resource was created.
#include "engine/core/EventLog.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

namespace game::adversaries_test {

// Copies of `resource` created since the event log was cleared.
inline int Instantiated(const std::string& resource) {
  int n = 0;
  for (const auto& e : engine::EventLog::Entries()) {
    n += e.event == "instantiated" && e.fields.value("resource", "") == resource;
  }
  return n;
}

// Distance across the floor.
inline float Flat(const engine::Vec3& a, const engine::Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Where to put the player so that, measured the way an adversary facing +z measures (3D vectors
// from its position `from`, the angle from its `forward`), he is `distance` away at `angle`
// degrees, `rise` above its feet, on its right. With `exact...`,
// the float coordinates are nudged by a few steps each until that measure comes out exactly;
// false if no nearby point gives it.
inline bool PlayerAt(const engine::Vec3& from, const engine::Vec3& forward, float rise, float distance, float angle,
                     bool exactDistance, bool exactAngle, engine::Vec3& out) {
  using engine::Vec3;
  float across = std::sqrt(distance * distance - rise * rise);
  float cosTheta = distance * std::cos(angle * engine::kDeg2Rad) / across;
  float theta = std::acos(std::clamp(cosTheta, -1.0f, 1.0f));
  const Vec3 guess = from + Vec3(across * std::sin(theta), rise, across * std::cos(theta));
  auto fits = [&](const Vec3& p) {
    return (!exactDistance || engine::Distance(from, p) == distance) &&
           (!exactAngle || engine::AngleBetween(p - from, forward) == angle);
  };
  out = guess;
  if (fits(guess)) return true;
  // The float neighbours of each coordinate, nearest first in the search below.
  constexpr int kSteps = 40;
  std::array<std::array<float, 2 * kSteps + 1>, 3> near;
  for (int axis = 0; axis < 3; ++axis) {
    near[axis][kSteps] = guess[axis];
    for (int i = 1; i <= kSteps; ++i) {
      near[axis][kSteps + i] = std::nextafter(near[axis][kSteps + i - 1], std::numeric_limits<float>::infinity());
      near[axis][kSteps - i] = std::nextafter(near[axis][kSteps - i + 1], -std::numeric_limits<float>::infinity());
    }
  }
  for (int i = 0; i <= 2 * kSteps; ++i) {
    for (int j = 0; j <= 2 * kSteps; ++j) {
      for (int k = 0; k <= 2 * kSteps; ++k) {
        Vec3 p(near[0][i], near[1][j], near[2][k]);
        if (fits(p)) {
          out = p;
          return true;
        }
      }
    }
  }
  return false;
}

// An adversary of the real house as doors, the stun gun and the catch need it: tagged "Bot",
// an agent on the navmesh, a kinematic body with a solid collider and a trigger (on it or a
// child) for the projectile, and its catch camera below it, off, with a kinematic body,
// drawing over every world camera of the level but `otherCatchCamera` (one catch at a time).
inline void ExpectBuiltForDoorsTheStunGunAndTheCatch(engine::World& w, engine::GameObject& adversary,
                                                     const std::string& catchCamera,
                                                     const std::string& otherCatchCamera) {
  EXPECT_TRUE(adversary.CompareTag("Bot"));  // doors open for it
  auto* agent = adversary.GetComponent<engine::NavMeshAgent>();
  ASSERT_NE(agent, nullptr);
  EXPECT_TRUE(agent->isOnNavMesh());
  auto* body = adversary.GetComponent<engine::Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->isKinematic);
  bool solid = false, trigger = false;
  for (auto* c : adversary.GetComponents<engine::Collider>()) (c->isTrigger ? trigger : solid) = true;
  for (engine::Transform* child : adversary.transform.Children()) {
    for (auto* c : child->GetGameObject().GetComponents<engine::Collider>()) {
      trigger = trigger || (c->isTrigger && c->AttachedRigidbody() == body);
    }
  }
  EXPECT_TRUE(solid);
  EXPECT_TRUE(trigger);
  engine::GameObject* camera = w.FindIncludingInactive(catchCamera);
  ASSERT_NE(camera, nullptr);
  EXPECT_FALSE(camera->ActiveSelf());
  EXPECT_TRUE(camera->transform.IsChildOf(adversary.transform));
  auto* view = camera->GetComponent<engine::Camera>();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(camera->GetComponent<engine::Rigidbody>(), nullptr);
  EXPECT_TRUE(camera->GetComponent<engine::Rigidbody>()->isKinematic);
  for (engine::GameObject* obj : w.AllObjects()) {
    auto* other = obj->GetComponent<engine::Camera>();
    if (!other || other == view || other->overlay || obj->Name() == otherCatchCamera) continue;
    EXPECT_GT(view->depth, other->depth) << obj->Name();
  }
}

}  // namespace game::adversaries_test
