/*
 * Each frame turns the game clock into a grey level and writes it to the Light on the same object,
 * if there is one.
 */
#include "game/player/LightChange.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"

#include <algorithm>
#include <cmath>

namespace game {

void LightChange::Bind(engine::TypeBuilder<LightChange>& t) {
  t.Field("lerpedColor", &LightChange::lerpedColor);
}

engine::Color LightChange::ColorAt(float t) {
  const float half = kPeriod / 2.0f;
  float phase = t - kPeriod * std::floor(t / kPeriod);  // t modulo the period
  float pingPong = half - std::fabs(phase - half);      // 0 .. 4 .. 0
  // Only the first unit of pingPong fades: t = 0.5 and t = 7.5 both give k = 0.5 and grey 0.25.
  float k = std::clamp(pingPong, 0.0f, 1.0f);           // how far towards black
  float grey = kGrey - kGrey * k;
  return engine::Color{grey, grey, grey, 1.0f};
}

void LightChange::Update() {
  lerpedColor = ColorAt(GetWorld().time.time());
  if (auto* light = GetGameObject().GetComponent<engine::Light>()) light->color = lerpedColor;
}

}  // namespace game
