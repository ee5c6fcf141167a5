#pragma once
// The boat at the river: the chapter's way out by water. A tap within 4 m with the paddle in
// hand is the escape: every third one (counted across runs) brings an interstitial, the boat
// achievement and the progress level are saved, and the boat ending is loaded. Without the
// paddle the tap only says that a paddle is needed; a press held longer than a tap does
// nothing.
#include "engine/core/Lookup.h"
#include "game/player/InfoBox.h"
#include "game/player/TapTarget.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class canoe : public TapTarget {
 public:
  static constexpr float kReach = 4.0f;
  static constexpr const char* kPacingKey = "canoe";
  static constexpr const char* kCompleteSound = "Sound/SoundComplete";
  static constexpr int kEndingScene = 6;  // "chapter2ending"

  engine::Prefab completeSound;
  engine::Prefab loadingOverlay;
  InfoBoxChannel messages;

  static void Bind(engine::TypeBuilder<canoe>& t);

  // The escape.
  void TakeObject();
  void SoundComplete();

 protected:
  float Reach() const override { return kReach; }
  bool AcceptPress() override;
  void OnTap() override { TakeObject(); }
};

}  // namespace game
