#pragma once
// Vectors, quaternions and Euler angles with the game's conventions:
// Y is up, forward is +Z, right is +X; metres and degrees. Euler angles (x, y, z) compose as a
// roll about Z first, then a pitch about X, then a yaw about Y; a positive yaw turns +Z towards
// +X, so a pure yaw θ is the quaternion (0, sin θ/2, 0, cos θ/2).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <string>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;  // members x, y, z, w; constructor order is (w, x, y, z)
using Mat4 = glm::mat4;

// A colour with components 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;
constexpr float kInfinity = INFINITY;

namespace vec3 {
inline constexpr Vec3 zero{0, 0, 0};
inline constexpr Vec3 one{1, 1, 1};
inline constexpr Vec3 up{0, 1, 0};
inline constexpr Vec3 down{0, -1, 0};
inline constexpr Vec3 forward{0, 0, 1};
inline constexpr Vec3 back{0, 0, -1};
inline constexpr Vec3 right{1, 0, 0};
inline constexpr Vec3 left{-1, 0, 0};
}  // namespace vec3

inline Quat IdentityQuat() { return Quat(1, 0, 0, 0); }

// Rotation from Euler angles in degrees (roll about Z, then pitch about X, then yaw about Y).
Quat Euler(const Vec3& degrees);
inline Quat Euler(float x, float y, float z) { return Euler(Vec3(x, y, z)); }
// Euler angles in degrees, each in [0, 360), of a rotation; the inverse of Euler().
Vec3 EulerAngles(const Quat& q);
// Rotation by `degrees` about `axis` (normalised inside).
Quat AngleAxis(float degrees, const Vec3& axis);

// Unsigned angle in degrees between two vectors; 0 when the product of their lengths is below
// 1e-15 (a zero vector has no direction).
float AngleBetween(const Vec3& a, const Vec3& b);
// Angle in degrees between two rotations.
float AngleBetween(const Quat& a, const Quat& b);

// Spherical interpolation, t clamped to [0, 1]; takes the short way round.
Quat Slerp(const Quat& a, const Quat& b, float t);
// A rotation whose forward (+Z) is `forward` and whose up is as close to `up` as possible.
// A zero forward gives the identity.
Quat LookRotation(const Vec3& forward, const Vec3& up = vec3::up);

float Length(const Vec3& v);
float Distance(const Vec3& a, const Vec3& b);
// Unit vector, or zero for a (near) zero vector.
Vec3 Normalized(const Vec3& v);
Vec2 Normalized(const Vec2& v);
Vec2 ClampMagnitude(const Vec2& v, float maxLength);
Vec3 ClampMagnitude(const Vec3& v, float maxLength);
float Clamp(float v, float lo, float hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);  // t clamped
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
Color Lerp(const Color& a, const Color& b, float t);
float MoveTowards(float current, float target, float maxDelta);
float Repeat(float t, float length);
float PingPong(float t, float length);
// Nearest angle difference in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
bool Approximately(float a, float b, float epsilon = 1e-5f);

std::string ToString(const Vec3& v);
std::string ToString(const Vec2& v);

}  // namespace engine
