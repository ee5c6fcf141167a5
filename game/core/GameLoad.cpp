#include "game/core/GameLoad.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/core/VariblesGlobal.h"

#include <string>

namespace game {

void GameLoad::Bind(engine::TypeBuilder<GameLoad>& t) {
  t.Field("SelectSpawn", &GameLoad::SelectSpawn)
      .Field("StateSoundDog", &GameLoad::StateSoundDog)
      .Field("TimeAll", &GameLoad::TimeAll)
      .FindsObject("gm_meat", kChapter2Scene)
      .FindsObject("PanelBlock")
      .FindsObject("CameraFPS")
      .FindsObject("textcode")
      .FindsObject("Canvas")
      .FindsObject("DogGrandPa", kChapter2Scene)
      .UsesResource(kGhostBadge)
      .UsesResource(kBarkSound, kChapter2Scene);
  for (const Placement& p : kPlacements) t.FindsTag(p.markerTag).FindsObject(p.item);
}

int GameLoad::RandomNumber(int min, int max) { return engine::Random::ClockSeededRange(min, max); }

void GameLoad::Start() {
  ClearRunState();
  sceneName = GetWorld().ActiveScene();
  PrepareSceneSpecifics();
  ResetHandCamera();
  DrawDoorCode();
  for (const Placement& p : kPlacements) PlaceItem(p);
  if (VariblesGlobal::GameMode == 0) ShowGhostBadge();
}

void GameLoad::Update() {
  TimeAll += GetWorld().time.deltaTime();
  // Both checks run every frame, so one long frame past 38 s gives both barks.
  if (TimeAll > kFirstBark && StateSoundDog == 0 && InChapter2()) {
    StateSoundDog = 1;
    Bark();
  }
  if (TimeAll > kSecondBark && StateSoundDog == 1 && InChapter2()) {
    StateSoundDog = 2;
    Bark();
  }
  if (TimeAll > kBarkCycle) {
    StateSoundDog = 0;
    TimeAll = 0.0f;
  }
}

void GameLoad::ClearRunState() {
  using G = VariblesGlobal;
  G::PlayerHide = 0;
  G::Death = 0;
  G::Ammo = 0;
  G::BankaEnergy = 0;
  G::game2_OpenDoor = 0;
  G::game2_PosGrandPA = 0;
  G::Wrench = 0;
  G::Wrench2 = 0;
  G::Wrench3 = 0;
  G::Wrench4 = 0;
  G::game2_Gvozdi = 0;
  G::carKoleso = 0;
  G::carBenzin = 0;
  G::EnergySpeed = 0.0f;
  G::PauseGame = false;
  G::SelectObject = "";
  G::SelectObjectOld = "";
  StateSoundDog = 0;
  TimeAll = 0.0f;
}

void GameLoad::PrepareSceneSpecifics() {
  if (InChapter2()) {
    // The meat goes back here while it is held and after the dog has eaten it.
    if (engine::GameObject* meat = Require("gm_meat")) {
      VariblesGlobal::game2_meatCoor = meat->transform.Position();
    }
  } else if (engine::GameObject* panel = Require("PanelBlock")) {
    GetWorld().Destroy(panel);
  }
}

void GameLoad::ResetHandCamera() {
  engine::GameObject* handCamera = Require("CameraFPS");
  if (!handCamera) return;
  auto* camera = handCamera->GetComponent<engine::Camera>();
  if (!camera) {
    engine::Log::Once(engine::LogLevel::Warning, "GameLoad:camera",
                      "GameLoad: \"CameraFPS\" has no Camera");
    return;
  }
  camera->SetEnabled(false);
  camera->SetEnabled(true);
}

void GameLoad::DrawDoorCode() {
  // 1001..9998: always four digits.
  VariblesGlobal::CODEnumberGenerate = std::to_string(RandomNumber(1001, 9999));
  engine::GameObject* note = Require("textcode");
  if (!note) return;
  if (auto* text = note->GetComponent<engine::TextMesh>()) {
    text->text = VariblesGlobal::CODEnumberGenerate;
  } else {
    engine::Log::Once(engine::LogLevel::Warning, "GameLoad:textcode",
                      "GameLoad: \"textcode\" has no TextMesh");
  }
}

void GameLoad::PlaceItem(const Placement& placement) {
  engine::World& world = GetWorld();
  respawns.clear();
  for (engine::GameObject* marker : world.FindGameObjectsWithTag(placement.markerTag)) {
    respawns.emplace_back(marker);
  }
  if (respawns.empty()) {
    // A level without hiding places for this item: it stays where the designer put it.
    engine::Log::Once(engine::LogLevel::Warning,
                      std::string("GameLoad:tag:") + placement.markerTag,
                      std::string("GameLoad: no object tagged \"") + placement.markerTag +
                          "\"; \"" + placement.item + "\" stays where it is");
    return;
  }
  SelectSpawn = world.random.Range(0, int(respawns.size()));
  if (engine::GameObject* item = Require(placement.item)) {
    item->transform.SetPosition(respawns[size_t(SelectSpawn)]->transform.Position());
  }
  // The markers are only hints for the placement; none of them stays in the running level.
  for (auto& marker : respawns) {
    if (marker) world.Destroy(marker.Get());
  }
  respawns.clear();
}

void GameLoad::ShowGhostBadge() {
  engine::GameObject* canvas = Require("Canvas");
  if (!canvas) return;
  // Parented as it is built, keeping the prefab's own placement on the canvas.
  if (engine::GameObject* badge = GetWorld().Instantiate(kGhostBadge, &canvas->transform)) {
    badge->SetName("icoGhost");
  }
}

void GameLoad::Bark() {
  engine::GameObject* dog = Require("DogGrandPa");
  if (!dog) return;
  GetWorld().Instantiate(kBarkSound, dog->transform.Position(), engine::IdentityQuat());
}

engine::GameObject* GameLoad::Require(const char* name) const {
  engine::GameObject* found = GetWorld().Find(name);
  if (!found) {
    engine::Log::Once(engine::LogLevel::Warning, std::string("GameLoad:missing:") + name,
                      std::string("GameLoad: no active object \"") + name + "\" in the scene");
  }
  return found;
}

}  // namespace game
