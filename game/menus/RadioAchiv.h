#pragma once
// The old radio in the living room. It plays from the start, silently; each tap turns it on or
// off. The first time it is turned on in any run earns the radio achievement, saved at once.
#include "engine/core/Ref.h"
#include "game/player/TapTarget.h"

namespace engine {
template <class T>
class TypeBuilder;
class AudioSource;
}  // namespace engine

namespace game {

class RadioAchiv : public TapTarget {
 public:
  static constexpr float kReach = 3.0f;
  static constexpr const char* kPacingKey = "RadioAchiv";

  engine::Ref<engine::AudioSource> AudioSource1;  // the radio's own source, clip from the scene

  static void Bind(engine::TypeBuilder<RadioAchiv>& t);

  void Start() override;
  // Counts the use, earns the achievement once, and turns the sound on or off.
  void TakeObject();

 protected:
  float Reach() const override { return kReach; }
  void OnTap() override { TakeObject(); }
};

}  // namespace game
