// The clip cache: clips nobody plays are kept up to a budget and rendered again when asked for
// later; a clip something still holds stays.
#include "engine/audio/AudioClipCache.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The game's own recipes, noise and filters among them.
const std::vector<std::string> kClips = {"doorOpen", "wallBreak", "breakwood", "metalhit",  "kickSound",
                                         "safeclick", "doorClose", "soundBeep", "SoundPut", "deadman"};

class AudioClipCacheTest : public ::testing::Test {
 protected:
  AudioClipCacheTest() : budget(AudioClipCache::IdleBudget()) { AudioClipCache::Clear(); }
  ~AudioClipCacheTest() override {
    AudioClipCache::SetIdleBudget(budget);
    AudioClipCache::Clear();
  }
  std::shared_ptr<const AudioClip> Get(const std::string& name) {
    return AudioClipCache::Get(testing_support::GameContent(), name, 22050);
  }
  size_t budget;
};

TEST_F(AudioClipCacheTest, AClipDroppedPastTheBudgetSoundsTheSameWhenPlayedAgain) {
  std::vector<float> first = Get("wallBreak")->samples;
  ASSERT_FALSE(first.empty());
  AudioClipCache::SetIdleBudget(0);  // nothing idle is kept
  for (const std::string& name : kClips) ASSERT_NE(Get(name), nullptr) << name;
  auto again = Get("wallBreak");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->samples, first);
  EXPECT_EQ(again->sampleRate, 22050);
  EXPECT_EQ(again->name, "wallBreak");
}

TEST_F(AudioClipCacheTest, AClipThatIsHeldStaysAndIdleOnesKeepToTheBudget) {
  auto playing = Get("deadman");  // a voice holds it, as the mixer does while it sounds
  size_t held = playing->samples.size() * sizeof(float);
  AudioClipCache::SetIdleBudget(64 * 1024);
  size_t rendered = 0;
  for (const std::string& name : kClips) {
    auto clip = Get(name);
    ASSERT_NE(clip, nullptr) << name;
    rendered += clip->samples.size() * sizeof(float);
  }
  ASSERT_GT(rendered, held + 2 * 64 * 1024) << "the clips must be more than the budget for this test";
  EXPECT_EQ(Get("deadman"), playing);  // the same clip, not rendered again
  // Asking for one more makes room first: besides what is held, at most the budget plus the new one.
  auto last = Get("wallBreak");
  EXPECT_LE(AudioClipCache::CachedBytes(), held + 64 * 1024 + last->samples.size() * sizeof(float));
  // The budget as it was keeps them all.
  AudioClipCache::SetIdleBudget(budget);
  std::vector<std::shared_ptr<const AudioClip>> all;
  for (const std::string& name : kClips) all.push_back(Get(name));
  all.clear();
  size_t kept = AudioClipCache::CachedBytes();
  for (const std::string& name : kClips) Get(name);
  EXPECT_EQ(AudioClipCache::CachedBytes(), kept);
  EXPECT_EQ(kept, rendered);
}

}  // namespace
