#pragma once
// The far end of the bridge: the player stepping into it has escaped over the bridge. The
// bridge achievement and the progress level are saved, the ending is marked as the bridge's,
// the loading panel shows and the ending scene (number 6, which holds both endings) loads. No
// advertisement is counted.
#include "engine/core/Lookup.h"
#include "engine/core/Ref.h"
#include "game/outdoor/PlayerVolume.h"

namespace engine {
template <class T>
class TypeBuilder;
class GameObject;
}  // namespace engine

namespace game {

class Game2FinishMost : public PlayerVolume {
 public:
  static constexpr const char* kCompleteSound = "Sound/SoundComplete";
  static constexpr int kEndingScene = 6;  // "chapter2ending"

  static void Bind(engine::TypeBuilder<Game2FinishMost>& t);

 protected:
  void OnPlayerEnters() override;

 private:
  engine::Ref<engine::GameObject> canvas;  // "Canvas"
  engine::Prefab loadingOverlay;
  engine::Prefab completeSound;
  bool escaped = false;  // the ending is on its way: a second step in changes nothing
};

}  // namespace game
