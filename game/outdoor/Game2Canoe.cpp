/*
 * Runs a three-phase camera move on three timers, each phase starting the next by setting its
 * state to 0. Start sends the boat to its goal and copies the look point's place into CamX1 and
 * CamY1. Update moves those two numbers, PlaceLookPoint writes them to the object, and the camera
 * is then turned to it.
 */
#include "game/outdoor/Game2Canoe.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/core/VariblesGlobal.h"

namespace game {

void Game2Canoe::Bind(engine::TypeBuilder<Game2Canoe>& t) {
  t.Field("navMeshAgent", &Game2Canoe::navMeshAgent)
      .Field("CameraCanoe", &Game2Canoe::CameraCanoe)
      .Field("CameraLookCanoe", &Game2Canoe::CameraLookCanoe)
      .Field("Timer1", &Game2Canoe::Timer1)
      .Field("Timer2", &Game2Canoe::Timer2)
      .Field("Timer3", &Game2Canoe::Timer3)
      .Field("CamX1", &Game2Canoe::CamX1)
      .Field("CamY1", &Game2Canoe::CamY1)
      .Field("State1", &Game2Canoe::State1)
      .Field("State2", &Game2Canoe::State2)
      .Field("State3", &Game2Canoe::State3)
      .FindsObject("SphereCanoe", &Game2Canoe::goal)
      .FindsObject("CameraCanoe", &Game2Canoe::CameraCanoe)
      .FindsObject("CameraLookCanoe", &Game2Canoe::CameraLookCanoe);
}

void Game2Canoe::Start() {
  engine::World& w = GetWorld();
  if (VariblesGlobal::game2_Final != 0) {
    // The flag makes Update return at once should it still run before the object is gone.
    leaving = true;
    w.Destroy(&GetGameObject());
    return;
  }
  navMeshAgent = GetGameObject().GetComponent<engine::NavMeshAgent>();
  if (goal && navMeshAgent) navMeshAgent->SetDestination(goal->transform.Position());
  // The sequence moves on from where the scene put the look point; without this the first step
  // would throw it to near x = 0, y = 0.
  if (CameraLookCanoe) {
    engine::Vec3 p = CameraLookCanoe->transform.Position();
    CamX1 = p.x;
    CamY1 = p.y;
  }
}

void Game2Canoe::Update() {
  if (leaving) return;
  float dt = GetWorld().time.deltaTime();
  // 1: the pan out, rising.
  if (State1 == 0) {
    Timer1 -= dt;
    if (Timer1 > 0.0f) {
      CamX1 -= kPanOutSpeed * dt;
      CamY1 += kRiseSpeed * dt;
      PlaceLookPoint();
    } else {
      // The test of State2 comes next, so the rest begins in this same frame and its timer already
      // loses this dt.
      State1 = 1;
      State2 = 0;
    }
  }
  // 2: a rest.
  if (State2 == 0) {
    Timer2 -= dt;
    if (Timer2 < 0.0f) {
      State2 = 1;
      State3 = 0;
    }
  }
  // 3: the swing back, sinking; then the look point stays.
  if (State3 == 0) {
    // State3 stays 0 and the timer runs on below zero; the test on it is what stops the look
    // point, about 16 m towards -x and 2 m below its start (-160 + 144 and +4 - 6).
    Timer3 -= dt;
    if (Timer3 > 0.0f) {
      CamX1 += kPanBackSpeed * dt;
      CamY1 -= kSinkSpeed * dt;
      PlaceLookPoint();
    }
  }
  if (CameraCanoe && CameraLookCanoe) CameraCanoe->transform.LookAt(CameraLookCanoe->transform);
}

void Game2Canoe::PlaceLookPoint() {
  if (!CameraLookCanoe) return;
  // Only z is read back from the object; x and y come from the sequence, so a move made to them
  // elsewhere is overwritten.
  engine::Vec3 p = CameraLookCanoe->transform.Position();
  CameraLookCanoe->transform.SetPosition(engine::Vec3(CamX1, CamY1, p.z));
}

}  // namespace game
