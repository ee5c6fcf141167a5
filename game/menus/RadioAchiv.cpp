/*
 * Switches a radio's sound by moving its volume between 0 and 1; the clip is neither started nor
 * stopped here. Start mutes the source, and a tap reaches TakeObject through OnTap.
 */
#include "game/menus/RadioAchiv.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "game/core/AdPacing.h"
#include "game/core/SaveLoadG.h"
#include "game/core/VariblesGlobal.h"

namespace game {

void RadioAchiv::Bind(engine::TypeBuilder<RadioAchiv>& t) {
  t.Field<float>("clickTime", &RadioAchiv::clickTime)
      .Method("TakeObject", &RadioAchiv::TakeObject)
      .FindsObject("FPSController", &RadioAchiv::Player);
}

void RadioAchiv::Start() {
  AudioSource1 = GetGameObject().GetComponent<engine::AudioSource>();
  if (AudioSource1) {
    AudioSource1->volume = 0.0f;
  } else {
    engine::Log::Once(engine::LogLevel::Warning, "RadioAchiv:source",
                      "RadioAchiv: \"" + GetGameObject().Name() + "\" has no AudioSource");
  }
}

void RadioAchiv::TakeObject() {
  AdvanceAdCounter(kPacingKey);
  // The test keeps later taps from writing the save file again.
  if (VariblesGlobal::Achievement4 == 0) {
    VariblesGlobal::Achievement4 = 1;
    SaveLoadG::SaveData();
  }
  // Any volume other than exactly 0 counts as on, so 0.5 would go to 0 and not to 1.
  if (AudioSource1) AudioSource1->volume = AudioSource1->volume == 0.0f ? 1.0f : 0.0f;
}

}  // namespace game
