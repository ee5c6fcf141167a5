/*
 * Start decides whether this ending runs at all, sends the figure to its goal and copies the look
 * point's x and y. Update then moves only the look point and turns the camera to it. When Timer1
 * runs out, State1 and State2 change together, so the pan hands over to the car within one frame.
 */
#include "game/outdoor/game2WalkFinish.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/core/VariblesGlobal.h"

namespace game {

void game2WalkFinish::Bind(engine::TypeBuilder<game2WalkFinish>& t) {
  t.Field("navMeshAgent", &game2WalkFinish::navMeshAgent)
      .Field("CameraLookWalk", &game2WalkFinish::CameraLookWalk)
      .Field("CameraWalk", &game2WalkFinish::CameraWalk)
      .Field("CopCar", &game2WalkFinish::CopCar)
      .Field("Timer1", &game2WalkFinish::Timer1)
      .Field("CamX1", &game2WalkFinish::CamX1)
      .Field("CamY1", &game2WalkFinish::CamY1)
      .Field("State1", &game2WalkFinish::State1)
      .Field("State2", &game2WalkFinish::State2)
      .FindsObject("SphereWalk", &game2WalkFinish::goal)
      .FindsObject("CameraLookWalk", &game2WalkFinish::CameraLookWalk)
      .FindsObject("CameraWalk", &game2WalkFinish::CameraWalk)
      .FindsObject("CopCar", &game2WalkFinish::CopCar);
}

void game2WalkFinish::Start() {
  engine::World& w = GetWorld();
  if (VariblesGlobal::game2_Final != 1) {
    // Stops Update from touching the camera should it still run before the object is gone.
    leaving = true;
    w.Destroy(&GetGameObject());
    return;
  }
  navMeshAgent = GetGameObject().GetComponent<engine::NavMeshAgent>();
  if (goal && navMeshAgent) navMeshAgent->SetDestination(goal->transform.Position());
  if (CameraLookWalk) {
    engine::Vec3 p = CameraLookWalk->transform.Position();
    CamX1 = p.x;
    CamY1 = p.y;
  }
}

void game2WalkFinish::Update() {
  if (leaving || !CameraLookWalk) return;
  float dt = GetWorld().time.deltaTime();
  engine::Transform& look = CameraLookWalk->transform;
  if (State1 == 0) {
    Timer1 -= dt;
    if (Timer1 > 0.0f) {
      // With the default Timer1 of 2 s the look point travels about 60 m towards -x and 2 m up.
      CamX1 -= kPanSpeed * dt;
      CamY1 += kRiseSpeed * dt;
      look.SetPosition(engine::Vec3(CamX1, CamY1, look.Position().z));
    } else {
      State1 = 1;
      State2 = 0;
    }
  }
  // After the pan the camera keeps to the police car.
  if (State2 == 0 && CopCar) look.SetPosition(CopCar->transform.Position());
  // Turned last, so the camera aims at the look point's position of this frame.
  if (CameraWalk) CameraWalk->transform.LookAt(look);
}

}  // namespace game
