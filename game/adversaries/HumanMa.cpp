/*
 * Steers a patrolling adversary by rewriting one class-wide target, PositionGo. Each walking step
 * runs StepWalk into GoDefault, which sends the agent to the target or, on arrival, loads
 * TimerSearch and sets State to kSearch. SearchEnded then draws a new target and sets State back
 * to kWalk, which closes the loop. Start must read the scene name before it asks for the first
 * patrol point, because the name selects the list.
 */
#include "game/adversaries/HumanMa.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/ui/Text.h"
#include "game/core/SceneLookup.h"
#include "game/core/VariblesGlobal.h"

#include <string>

namespace game {

namespace {

constexpr const char* kChapter1 = "level1";
constexpr const char* kChapter2 = "level2";

// Each scene's patrol points, by the random draw that picks them.
const std::vector<std::string> kLevel1Points = {"table45", "ChairMainRoom", "pumpkin371",
                                                "kitchenFridge", "sideTable_4"};
const std::vector<std::string> kLevel2Points = {"campfireStones", "treeStump1", "Stairs758",
                                                "treeStump2"};
// Where she heads first in each chapter.
constexpr const char* kLevel1Start = "table45";
constexpr const char* kLevel2Start = "Stairs758";

constexpr const char* kLaughSound = "soundHuman/SoundGrannyLaught2";

}  // namespace

// The base gets addresses, not values: its constructor runs before these members are initialised,
// and Start gives HumanMaPos its real value later.
HumanMa::HumanMa()
    : Adversary({.PositionGo = &PositionGo,
                 .PositionOld = &PositionOld,
                 .seesFlag = &VariblesGlobal::MaSee,
                 .catchCamera = &CameraGrandMA,
                 .catchCameraPos = &CameraGrandMApos,
                 .catchCameraRot = &CameraGrandMArot,
                 .homeAfterCatch = &HumanMaPos},
                130.0f) {}

void HumanMa::Bind(engine::TypeBuilder<HumanMa>& t) {
  BindAdversary(t);
  // The minimum of 1 for laughChances keeps the range drawn from in Laugh from being empty. Both
  // point lists fill the same patrol vector, each for its own scene.
  t.Field("CameraGrandMA", &HumanMa::CameraGrandMA)
      .Field("CameraGrandMApos", &HumanMa::CameraGrandMApos)
      .Field("CameraGrandMArot", &HumanMa::CameraGrandMArot)
      .Field("HumanMaPos", &HumanMa::HumanMaPos)
      .Field("stunSeconds", &HumanMa::stunSeconds, {.min = 0, .unit = "s"})
      .Field("laughChances", &HumanMa::laughChances, {.min = 1, .unit = "kicks per laugh"})
      .ClassField("PositionGo", &HumanMa::PositionGo)
      .ClassField("PositionOld", &HumanMa::PositionOld)
      .Method("GoDefault", &HumanMa::GoDefault)
      .Method("GeneratePosition", &HumanMa::GeneratePosition)
      .FindsObject("CameraGrandMA", &HumanMa::CameraGrandMA)
      .FindsObjects(kLevel1Points, &HumanMa::patrol, kChapter1)
      .FindsObjects(kLevel2Points, &HumanMa::patrol, kChapter2)
      .UsesResource(kLaughSound, &HumanMa::laughSound);
}

// --- Operations ----------------------------------------------------------------------------

void HumanMa::GoDefault() {
  if (engine::Distance(Position(), PositionGo) > arriveDistance) {
    if (navMeshAgent) navMeshAgent->SetDestination(PositionGo);
    return;
  }
  State = kSearch;
  TimerSearch = searchSeconds;
}

void HumanMa::GeneratePosition() {
  SetAnimate("walk");
  if (patrol.empty()) return;  // no patrol here: the target stays
  // The draw is used as an index, so its upper bound is exclusive: the five points of level1 give
  // 0 to 4. The point she has just searched can come up again; if she is still within
  // arriveDistance, the next walking step starts another search there.
  int r = GetWorld().random.Range(0, int(patrol.size()));
  if (engine::GameObject* point = patrol[size_t(r)].Get()) PositionGo = point->transform.Position();
}

// --- Start and the frame -------------------------------------------------------------------

void HumanMa::Start() {
  sceneName = GetWorld().ActiveScene();
  StartShared();
  // With no point found, PositionGo keeps whatever it last held.
  if (engine::GameObject* point = FirstPatrolPoint()) PositionGo = point->transform.Position();
  HumanMaPos = Position();
  SetAnimate("walk");
  SaveCatchCamera();
}

void HumanMa::StepWalk() {
  SetAnimate("walk");
  GoDefault();
}

void HumanMa::SearchEnded() {
  GeneratePosition();
  State = kWalk;
}

void HumanMa::Laugh() {
  if (GetWorld().random.Range(0, laughChances) == 0) PlaySound(GetWorld(), laughSound);
}

// --- Helpers -------------------------------------------------------------------------------

engine::GameObject* HumanMa::FirstPatrolPoint() const {
  const std::vector<std::string>* names = sceneName.name == kChapter1   ? &kLevel1Points
                                          : sceneName.name == kChapter2 ? &kLevel2Points
                                                                        : nullptr;
  const char* first = sceneName.name == kChapter1 ? kLevel1Start : kLevel2Start;
  if (!names) return nullptr;
  // Relies on patrol holding the objects in the order of the names: in level2 "Stairs758" is name
  // 2, so patrol[2] is returned. Testing both sizes avoids reading past a shorter patrol.
  for (size_t i = 0; i < names->size() && i < patrol.size(); ++i) {
    if ((*names)[i] == first) return patrol[i].Get();
  }
  return nullptr;
}

}  // namespace game
