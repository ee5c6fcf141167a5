/*
 * Runs a guard who leaves his post for a target and comes back. StepWalk first works out whether
 * he is at the post, then GoDefault uses that answer to choose between walking, staying and
 * searching. Listen turns a pending State2 request into a new PositionGo, and SearchEnded points
 * it back to the post. Start has to copy the marker's position before it destroys the marker.
 */
#include "game/adversaries/HumanPa.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/ui/Text.h"
#include "game/core/SceneLookup.h"
#include "game/core/VariblesGlobal.h"

namespace game {

namespace {
constexpr const char* kLaughSound = "soundHuman/SoundGrandpaLaught1";
constexpr const char* kGrannyLaughSound = "soundHuman/SoundGrannyLaught1";
}  // namespace

HumanPa::HumanPa()
    : Adversary({.PositionGo = &PositionGo,
                 .PositionOld = &PositionOld,
                 .seesFlag = &VariblesGlobal::PaSee,
                 .catchCamera = &CameraGrandPA,
                 .catchCameraPos = &CameraGrandPApos,
                 .catchCameraRot = &CameraGrandPArot,
                 .homeAfterCatch = &HumanPAPos},
                150.0f) {}

void HumanPa::Bind(engine::TypeBuilder<HumanPa>& t) {
  BindAdversary(t);
  t.Field("CameraGrandPA", &HumanPa::CameraGrandPA)
      .Field("CameraGrandPApos", &HumanPa::CameraGrandPApos)
      .Field("CameraGrandPArot", &HumanPa::CameraGrandPArot)
      .Field("HumanPAPos", &HumanPa::HumanPAPos)
      .ClassField("PositionGo", &HumanPa::PositionGo)
      .ClassField("PositionOld", &HumanPa::PositionOld)
      .ClassField("CameraPosition", &HumanPa::CameraPosition)
      .Field("DefaultPosition", &HumanPa::DefaultPosition)
      .Field("stunSeconds", &HumanPa::stunSeconds, {.min = 0, .unit = "s"})
      .ClassField("State2", &HumanPa::State2)
      .Method("GoDefault", &HumanPa::GoDefault)
      .FindsObject("CameraGrandPA", &HumanPa::CameraGrandPA)
      .FindsObject(kPost, &HumanPa::post)
      .UsesResource(kLaughSound, &HumanPa::laughSound)
      .UsesResource(kGrannyLaughSound, &HumanPa::grannyLaughSound);
}

void HumanPa::GoDefault() {
  if (engine::Distance(Position(), PositionGo) > arriveDistance) {
    SetAnimate("walk");
  } else if (CameraPosition) {
    // A target within arriveDistance is dropped without a search while he is at his post, for
    // example when an alarm sends him to a player standing right beside him.
    PositionGo = DefaultPosition;  // he stays at, or goes back to, his post
  } else {
    State = kSearch;
    TimerSearch = searchSeconds;
  }
  // Sent after the branches, so a target just changed back to the post reaches the agent in the
  // same step.
  if (navMeshAgent) navMeshAgent->SetDestination(PositionGo);
}

void HumanPa::Start() {
  StartShared();
  // Without a marker all three positions keep the values they had.
  if (post) PositionGo = DefaultPosition = HumanPAPos = post->transform.Position();
  SetAnimate("idle");
  SaveCatchCamera();
  // The post is his alone: nothing looks the marker up after him.
  if (post) GetWorld().Destroy(post.Get());
}

void HumanPa::StepWalk() {
  CameraPosition = engine::Distance(Position(), DefaultPosition) <= kAtPost;
  // Idle comes first so that GoDefault can replace it with "walk" in the same step when a distant
  // target calls him away.
  if (CameraPosition) SetAnimate("idle");
  GoDefault();
}

void HumanPa::SearchEnded() {
  // Back to the post: an alarm heard while he searched is forgotten.
  State = kWalk;
  PositionGo = DefaultPosition;
}

void HumanPa::Listen() {
  // Heard in every state; he walks there once he is back on his feet.
  if (State2 != 1) return;
  // Cleared before the Player test, so a request is used up even when there is no player to walk
  // to. The position is copied once; he does not follow later movement.
  State2 = 0;
  if (Player) PositionGo = Player->transform.Position();
}

void HumanPa::Laugh() {
  switch (GetWorld().random.Range(0, kLaughDraws)) {
    case 0:
      PlaySound(GetWorld(), laughSound);
      break;
    case 1:
      PlaySound(GetWorld(), grannyLaughSound);
      break;
    default:
      break;  // no laugh this time
  }
}

}  // namespace game
