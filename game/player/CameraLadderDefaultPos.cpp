/*
 * Plays the climb and ends it with a teleport. Start takes the rig's height, Update writes the
 * position from Ypos and the growing Xpos while TimeLeft runs down, and Deliver moves the player
 * and destroys the rig. This code leaves the player in place until the time is out, whatever
 * height the rig has reached.
 */
#include "game/player/CameraLadderDefaultPos.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"

namespace game {

namespace {
constexpr const char* kPlayerName = "FPSController";
constexpr const char* kArrivalName = "tp_ladder";
}  // namespace

void CameraLadderDefaultPos::Bind(engine::TypeBuilder<CameraLadderDefaultPos>& t) {
  t.Field("Player", &CameraLadderDefaultPos::Player)
      .Field("TP_ladder", &CameraLadderDefaultPos::TP_ladder)
      .Field("Ypos", &CameraLadderDefaultPos::Ypos)
      .Field("Xpos", &CameraLadderDefaultPos::Xpos)
      .Field("TimeLeft", &CameraLadderDefaultPos::TimeLeft)
      .FindsObject(kPlayerName, &CameraLadderDefaultPos::Player)
      .FindsObject(kArrivalName, &CameraLadderDefaultPos::TP_ladder);
}

void CameraLadderDefaultPos::Start() {
  Ypos = GetTransform().Position().y;
}

void CameraLadderDefaultPos::Update() {
  const float dt = GetWorld().time.deltaTime();
  engine::Transform& rig = GetTransform();
  engine::Vec3 position = rig.Position();

  // Rise up to the top, drifting sideways a little more each frame.
  if (position.y < kTopHeight) Ypos += kRiseSpeed * dt;
  // Xpos grows by 0.003 a second and is added again in each frame: after 2 s a single frame shifts
  // x by 0.006.
  Xpos += kDriftGrowth * dt;
  rig.SetPosition(engine::Vec3(position.x + Xpos, Ypos, position.z));

  TimeLeft -= dt;
  if (TimeLeft < 0.0f) Deliver();
}

void CameraLadderDefaultPos::Deliver() {
  engine::GameObject* player = Player.Get();
  engine::GameObject* arrival = TP_ladder.Get();
  if (player && arrival) {
    auto* controller = player->GetComponent<engine::CharacterController>();
    // Off around the jump, so the position is set directly and not through a controller move.
    if (controller) controller->SetEnabled(false);
    player->transform.SetPosition(arrival->transform.Position());
    if (controller) controller->SetEnabled(true);
  }
  // Without a player or an arrival point the rig still goes, so the view returns to the player.
  GetWorld().Destroy(&GetGameObject());
}

}  // namespace game
