/*
 * Flies the opening camera through three phases, Descend, Glide and Watch, each of which sets the
 * next one's timer and flag when its own time is up. The phases change only the stored numbers;
 * Update then writes Xpos, Ypos and Zpos to the transform once per frame. PauseGame is held from
 * Start until the last second of Watch, and End shows the title and removes the object.
 */
#include "game/outdoor/PromoGame2.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/core/SceneLookup.h"
#include "game/core/VariblesGlobal.h"

#include <algorithm>

namespace game {

namespace {
constexpr const char* kTitle = "UI/Chapter2";
constexpr float kGlideSeconds = 6.0f;
constexpr float kWatchSeconds = 7.0f;
}  // namespace

void PromoGame2::Bind(engine::TypeBuilder<PromoGame2>& t) {
  t.Field("PromoSphere", &PromoGame2::PromoSphere)
      .Field("Ypos", &PromoGame2::Ypos)
      .Field("Xpos", &PromoGame2::Xpos)
      .Field("Zpos", &PromoGame2::Zpos)
      .Field("YYpos", &PromoGame2::YYpos)
      .Field("Yrot", &PromoGame2::Yrot)
      .Field("SpeedX", &PromoGame2::SpeedX)
      .Field("TimeLeft1", &PromoGame2::TimeLeft1)
      .Field("TimeLeft2", &PromoGame2::TimeLeft2)
      .Field("TimerLeft3", &PromoGame2::TimerLeft3)
      .Field("State1", &PromoGame2::State1)
      .Field("State2", &PromoGame2::State2)
      .Field("State3", &PromoGame2::State3)
      .FindsObject("PromoSphere", &PromoGame2::PromoSphere)
      .FindsObject("PanelBlock", &PromoGame2::panelBlock)
      .FindsObject("Canvas", &PromoGame2::canvas)
      .UsesResource(kTitle, &PromoGame2::title);
}

void PromoGame2::Start() {
  engine::Transform& t = GetTransform();
  t.SetPosition(t.Position() + engine::Vec3(0, kRise, 0));
  // Read after the rise, because Update places the object from these fields alone and would
  // otherwise undo it.
  engine::Vec3 p = t.Position();
  Ypos = p.y;
  Xpos = p.x;
  Zpos = p.z;
  if (PromoSphere) YYpos = PromoSphere->transform.Position().y;
  Yrot = 90.0f;
  t.SetRotation(engine::AngleAxis(Yrot, engine::vec3::up));
  VariblesGlobal::PauseGame = true;  // the adversaries wait for the flight
}

void PromoGame2::Update() {
  float dt = GetWorld().time.deltaTime();
  // The order matters: a phase that ends here sets the flag tested next, so the following phase
  // starts in the same frame.
  if (State1 == 0) Descend(dt);
  if (State2 == 1) Glide(dt);
  if (State3 == 1) Watch(dt);
  engine::Transform& t = GetTransform();
  Xpos += SpeedX * dt;
  if (PromoSphere) t.LookAt(PromoSphere->transform);
  t.SetPosition(engine::Vec3(Xpos, Ypos, Zpos));
}

void PromoGame2::Descend(float dt) {
  TimeLeft1 -= dt;
  if (TimeLeft1 > 0.0f) {
    // This height was set in the previous frame, so the descent can end up to one frame's step
    // below kLowest. Four seconds at 0.9 m/s lower the camera by 3.6 m at most.
    if (GetTransform().Position().y > kLowest) Ypos -= kDescentSpeed * dt;
    return;
  }
  TimeLeft2 = kGlideSeconds;
  State1 = 1;
  State2 = 1;
}

void PromoGame2::Glide(float dt) {
  TimeLeft2 -= dt;
  if (TimeLeft2 > 0.0f) {
    // From 5 m/s, losing 0.9 per second, the speed reaches 1 after about 4.4 s; the drift along z
    // ends with it, and the flight keeps roughly 1 m/s along x to the end.
    if (SpeedX > 1.0f) {
      SpeedX -= kSlowing * dt;
      Zpos += kDrift * dt;
    }
    Ypos += kClimb * dt;
    return;
  }
  TimerLeft3 = kWatchSeconds;
  State2 = 0;
  State3 = 1;
}

void PromoGame2::Watch(float dt) {
  TimerLeft3 -= dt;
  if (TimerLeft3 > 0.0f) {
    YYpos += kSphereClimb * dt;
    if (PromoSphere) {
      engine::Vec3 p = PromoSphere->transform.Position();
      PromoSphere->transform.SetPosition(engine::Vec3(p.x, YYpos, p.z));
    }
  } else {
    End();
  }
  // Checked after End as well, so even a long frame that jumps over the last second still releases
  // PauseGame.
  if (TimerLeft3 < kReleaseSeconds) {
    if (auto* music = GetGameObject().GetComponent<engine::AudioSource>()) {
      music->volume = std::max(0.0f, music->volume - dt);
    }
    VariblesGlobal::PauseGame = false;
  }
}

void PromoGame2::End() {
  engine::World& w = GetWorld();
  // The timer stays below zero, so a further Update would call End again; this keeps the title
  // from being made twice.
  if (GetGameObject().IsDestroyPending()) return;
  CreatePanel(w, title, "Chapter2", canvas.Get());
  if (panelBlock) w.Destroy(panelBlock.Get());
  w.Destroy(&GetGameObject());
}

}  // namespace game
