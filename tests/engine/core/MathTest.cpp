/*
 * Pins down the conventions of the engine's rotation helpers: angles in degrees, positive yaw
 * turning right, positive pitch looking down, and roll applied before pitch before yaw. Rotations
 * are mostly checked by turning a unit axis and comparing the result within a tolerance, and
 * degenerate input has to give a defined answer.
 */
#include "engine/math/Math.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(MathTest, AYawIsAQuaternionAboutUpAndTurnsForwardToTheRight) {
  float theta = 90.0f;
  Quat q = Euler(0, theta, 0);
  EXPECT_NEAR(q.x, 0, 1e-6f);
  EXPECT_NEAR(q.y, std::sin(theta * kDeg2Rad / 2), 1e-6f);
  EXPECT_NEAR(q.z, 0, 1e-6f);
  EXPECT_NEAR(q.w, std::cos(theta * kDeg2Rad / 2), 1e-6f);
  ExpectNear(q * vec3::forward, vec3::right);
  ExpectNear(q * vec3::right, vec3::back);
}

TEST(MathTest, PitchLooksDownAndRollTiltsRightUp) {
  ExpectNear(Euler(90, 0, 0) * vec3::forward, vec3::down);
  ExpectNear(Euler(0, 0, 90) * vec3::right, vec3::up);
}

TEST(MathTest, EulerAnglesComposeRollThenPitchThenYaw) {
  Vec3 e(20, 30, 40);
  Quat composed = AngleAxis(30, vec3::up) * AngleAxis(20, vec3::right) * AngleAxis(40, vec3::forward);
  Quat q = Euler(e);
  // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
  EXPECT_NEAR(std::fabs(glm::dot(q, composed)), 1.0f, 1e-6f);
  ExpectNear(EulerAngles(q), e);
}

TEST(MathTest, EulerAnglesRoundTripIntoZeroTo360) {
  struct Case {
    Vec3 in, out;
  } cases[] = {
      {{0, -90, 0}, {0, 270, 0}},
      {{-30, 0, 0}, {330, 0, 0}},
      {{10, 350, 5}, {10, 350, 5}},
      {{0, 0, -45}, {0, 0, 315}},
  };
  for (auto& c : cases) ExpectNear(EulerAngles(Euler(c.in)), c.out);
}

TEST(MathTest, AngleBetweenVectors) {
  EXPECT_NEAR(AngleBetween(vec3::forward, vec3::right), 90.0f, 1e-4f);
  EXPECT_NEAR(AngleBetween(vec3::forward, vec3::back), 180.0f, 1e-4f);
  EXPECT_NEAR(AngleBetween(Vec3(1, 0, 1), Vec3(0, 0, 5)), 45.0f, 1e-4f);
  EXPECT_EQ(AngleBetween(Vec3(0), vec3::forward), 0.0f) << "no direction: zero";
  // The two are perpendicular and would give 90 if they counted, but 1e-8 times 1e-8 is 1e-16.
  EXPECT_EQ(AngleBetween(Vec3(1e-8f, 0, 0), Vec3(0, 1e-8f, 0)), 0.0f) << "lengths' product below 1e-15";
}

TEST(MathTest, LookRotationAndSlerp) {
  Quat q = LookRotation(Vec3(1, 0, 0));
  ExpectNear(q * vec3::forward, vec3::right);
  ExpectNear(q * vec3::up, vec3::up);
  ExpectNear(LookRotation(Vec3(0, 0, 0)) * vec3::forward, vec3::forward);
  // Looking straight up leaves the usual up axis parallel to the view.
  ExpectNear(LookRotation(vec3::up) * vec3::forward, vec3::up);

  Quat half = Slerp(IdentityQuat(), Euler(0, 90, 0), 0.5f);
  ExpectNear(EulerAngles(half), Vec3(0, 45, 0));
  // The fraction is held to 1: carried on to 2 the yaw would be 180.
  ExpectNear(EulerAngles(Slerp(IdentityQuat(), Euler(0, 90, 0), 2.0f)), Vec3(0, 90, 0));
}

}  // namespace
