// The game's own sound resources: every path the game plays exists, builds without content
// errors and is a one-shot of the clip named after it.
#include "engine/audio/AudioClipCache.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Content.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using testing_support::GameContent;
using testing_support::TestWorld;

namespace {

// Every sound resource the game's behaviours create.
const std::vector<std::string> kGameSounds = {
    "Sound/OpenMetal",    "Sound/SoundBoxCrash", "Sound/SoundBoxCrash2", "Sound/SoundCabinet",
    "Sound/SoundComplete", "Sound/SoundDoor2",    "Sound/SoundDrink",     "Sound/SoundPut",
    "Sound/breakwood",    "Sound/doorClose",     "Sound/doorOpen",       "Sound/electricsound",
    "Sound/metalhit",     "Sound/openCode",      "Sound/safeclick",      "Sound/soundBeep",
    "Sound/wallBreak",    "sound/SoundDoorCrash", "sound/SoundElectricalReset", "sound/deadman",
    "sound/kickSound",    "sound/soundDogAttack", "sound/soundDogVoice",
    "soundHuman/SoundGrandpaLaught1", "soundHuman/SoundGrannyLaught1",
    "soundHuman/SoundGrannyLaught2"};

// rfind with position 0 can match just at the start, so it is a prefix test. The comparison is
// case-sensitive and the game uses both "Sound/" and "sound/", hence the separate checks.
bool IsSoundResource(const std::string& path) {
  return path.rfind("Sound/", 0) == 0 || path.rfind("sound/", 0) == 0 || path.rfind("soundHuman/", 0) == 0;
}

// Works in two directions: the listed paths must exist, and then the resources found under the
// sound folders are checked, including ones the list does not mention.
TEST(GameSounds, EveryResourceIsAOneShotOfItsOwnClip) {
  TestWorld w(GameContent());
  for (const std::string& path : kGameSounds) EXPECT_TRUE(w.GetContent().HasResource(path)) << path;

  ContentErrors errors;
  // Collects content errors from the instantiations below. The sink is a pointer to a local, so it
  // is cleared before the function ends.
  w.GetContent().SetErrorSink(&errors);
  int checked = 0;
  for (const std::string& path : w.GetContent().ResourcePaths()) {
    if (!IsSoundResource(path)) continue;
    ++checked;
    GameObject* obj = w->Instantiate(path);
    ASSERT_NE(obj, nullptr) << path;
    auto* source = obj->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr) << path;
    // The clip name is what follows the first slash: "sound/kickSound" must play "kickSound".
    std::string clip = path.substr(path.find('/') + 1);
    EXPECT_EQ(source->clip.name, clip) << path;
    EXPECT_TRUE(source->playOnAwake && source->destroyWhenDone && !source->loop) << path;
    EXPECT_TRUE(source->IsPlaying()) << path << " plays as soon as it is created";
    auto rendered = AudioClipCache::Get(w.GetContent().Root(), clip, 8000);
    ASSERT_NE(rendered, nullptr) << path;
    EXPECT_GT(rendered->Length(), 0.05f) << path;
    EXPECT_LT(rendered->Length(), 10.0f) << path << ": a one-shot, not music";
    // This test runs no frames on the world, so it ends the frame by hand after destroying the
    // object and before going on to the next resource.
    w->Destroy(obj);
    w->EndFrame();
  }
  w.GetContent().SetErrorSink(nullptr);
  // Resources beyond the list are welcome, so this is a lower bound; it also fails if the path
  // listing comes back empty and the loop checked nothing.
  EXPECT_GE(checked, int(kGameSounds.size()));
  // One failure per error, so a single run names the broken resources together.
  for (const auto& e : errors) ADD_FAILURE() << e.ToString();
}

}  // namespace
