#pragma once
// Prepares a playable level when it starts: clears the per-run game state, draws this run's
// door code and writes it on the note, moves five key items to random hiding places, shows the
// ghost badge in ghost mode. While chapter 2 runs, the dog barks twice in every 50 s cycle.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

#include <array>
#include <iterator>
#include <string>
#include <vector>

namespace engine {
template <class T>
class TypeBuilder;
class Camera;
class TextMesh;
}  // namespace engine

namespace game {

class GameLoad : public engine::Behaviour {
 public:
  // One random placement: every object carrying `markerTag` is a hiding place of `item`.
  struct Placement {
    const char* markerTag;
    const char* item;
  };
  // In the order the placements are made.
  static constexpr Placement kPlacements[] = {
      {"GreenKey", "gm_KeyGreen"},
      {"RedKey", "gm_KeyRed"},
      {"SpawnScrewdriver", "gm_screwdriver"},
      {"Kusachki", "gm_kusachki"},
      {"SpawnWheel", "gm_wheel1"},
  };
  static constexpr const char* kChapter2Scene = "level2";
  static constexpr const char* kGhostBadge = "UI/icoGhost";
  static constexpr const char* kBarkSound = "sound/soundDogVoice";
  static constexpr float kFirstBark = 15.0f;   // seconds into the cycle
  static constexpr float kSecondBark = 38.0f;  // seconds into the cycle
  static constexpr float kBarkCycle = 50.0f;   // seconds

  // Found before Start: each placement's hiding places and item, in kPlacements' order.
  std::array<std::vector<engine::Ref<engine::GameObject>>, std::size(kPlacements)> markers;
  std::array<engine::Ref<engine::GameObject>, std::size(kPlacements)> items;
  engine::Ref<engine::GameObject> meat;         // "gm_meat", chapter 2 only
  engine::Ref<engine::GameObject> panelBlock;   // "PanelBlock"
  engine::Ref<engine::Camera> handCamera;       // "CameraFPS"
  engine::Ref<engine::TextMesh> codeNote;       // "textcode"
  engine::Ref<engine::GameObject> canvas;       // "Canvas"
  engine::FindOnUse<> dog;                      // "DogGrandPa", chapter 2 only, found at a bark
  engine::Prefab ghostBadge;
  engine::Prefab barkSound;
  int SelectSpawn = 0;       // index of the hiding place chosen last
  engine::SceneInfo sceneName;  // the scene running, captured at start
  int StateSoundDog = 0;     // 0 no bark yet in this cycle, 1 first bark done, 2 second done
  float TimeAll = 0.0f;      // seconds since the current bark cycle began

  static void Bind(engine::TypeBuilder<GameLoad>& t);

  // A number n with min <= n < max from a generator seeded from the clock, made anew per call.
  static int RandomNumber(int min, int max);

  void Start() override;
  void Update() override;

 private:
  void ClearRunState();
  void PrepareSceneSpecifics();
  void ResetHandCamera();
  void DrawDoorCode();
  void PlaceItem(size_t placement);
  void ShowGhostBadge();
  void Bark();
  bool InChapter2() const { return sceneName.name == kChapter2Scene; }
};

}  // namespace game
