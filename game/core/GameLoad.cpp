#include "game/core/GameLoad.h"

#include "engine/content/TypeRegistry.h"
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
      .FindsObject("gm_meat", &GameLoad::meat, kChapter2Scene)
      .FindsObject("PanelBlock", &GameLoad::panelBlock)
      .FindsObject("CameraFPS", &GameLoad::handCamera)
      .FindsObject("textcode", &GameLoad::codeNote)
      .FindsObject("Canvas", &GameLoad::canvas)
      .FindsObject("DogGrandPa", &GameLoad::dog, kChapter2Scene)
      .UsesResource(kGhostBadge, &GameLoad::ghostBadge)
      .UsesResource(kBarkSound, &GameLoad::barkSound, kChapter2Scene);
  for (size_t i = 0; i < std::size(kPlacements); ++i) {
    t.FindsTag(kPlacements[i].markerTag, [i](GameLoad& g) -> auto& { return g.markers[i]; })
        .FindsObject(kPlacements[i].item, [i](GameLoad& g) -> auto& { return g.items[i]; });
  }
}

int GameLoad::RandomNumber(int min, int max) { return engine::Random::ClockSeededRange(min, max); }

void GameLoad::Start() {
  ClearRunState();
  sceneName = GetWorld().ActiveScene();
  PrepareSceneSpecifics();
  ResetHandCamera();
  DrawDoorCode();
  for (size_t i = 0; i < std::size(kPlacements); ++i) PlaceItem(i);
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
  VariblesGlobal::ResetForLevelStart();  // the fields the game state marks LevelStart
  StateSoundDog = 0;
  TimeAll = 0.0f;
}

void GameLoad::PrepareSceneSpecifics() {
  if (InChapter2()) {
    // The meat goes back here while it is held and after the dog has eaten it.
    if (meat) VariblesGlobal::game2_meatCoor = meat->transform.Position();
  } else if (panelBlock) {
    GetWorld().Destroy(panelBlock.Get());
  }
}

void GameLoad::ResetHandCamera() {
  if (!handCamera) return;
  handCamera->SetEnabled(false);
  handCamera->SetEnabled(true);
}

void GameLoad::DrawDoorCode() {
  // 1001..9998: always four digits.
  VariblesGlobal::CODEnumberGenerate = std::to_string(RandomNumber(1001, 9999));
  if (codeNote) codeNote->text = VariblesGlobal::CODEnumberGenerate;
}

void GameLoad::PlaceItem(size_t placement) {
  engine::World& world = GetWorld();
  // A level without hiding places for this item (reported before Start): it stays where the
  // designer put it.
  std::vector<engine::Ref<engine::GameObject>>& respawns = markers[placement];
  if (respawns.empty()) return;
  SelectSpawn = world.random.Range(0, int(respawns.size()));
  engine::GameObject* spot = respawns[size_t(SelectSpawn)].Get();
  if (items[placement] && spot) items[placement]->transform.SetPosition(spot->transform.Position());
  // The markers are only hints for the placement; none of them stays in the running level.
  for (auto& marker : respawns) {
    if (marker) world.Destroy(marker.Get());
  }
  respawns.clear();
}

void GameLoad::ShowGhostBadge() {
  if (!canvas) return;
  // Parented as it is built, keeping the prefab's own placement on the canvas.
  if (engine::GameObject* badge = GetWorld().Instantiate(ghostBadge, &canvas->transform)) {
    badge->SetName("icoGhost");
  }
}

void GameLoad::Bark() {
  engine::GameObject* barking = dog.Get();
  if (!barking) return;
  GetWorld().Instantiate(barkSound, barking->transform.Position(), engine::IdentityQuat());
}

}  // namespace game
