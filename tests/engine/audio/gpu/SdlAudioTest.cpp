// The desktop audio device end to end, through SDL's "disk" driver, which writes the mixed
// output to a file instead of a sound card: what a player would hear, sample by sample.
#include "app/Application.h"
#include "engine/EngineSystems.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/sdl/SdlAudio.h"
#include "engine/content/Content.h"
#include "engine/core/World.h"
#include "tests/engine/audio/AudioTestContent.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

using namespace engine;

namespace {

// A world on the audio test content with the engine's systems.
struct AudioWorld {
  explicit AudioWorld(const std::filesystem::path& contentDir) {
    app::RegisterEverything();
    world.SetContent(std::make_shared<Content>(contentDir));
    InstallEngineSystems(world);
  }
  World* operator->() { return &world; }
  World world;
};

class SdlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    output = scratch.Path() / "mix.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    if (!StartSdlAudio()) GTEST_SKIP() << "SDL has no disk audio driver here";
  }
  void TearDown() override {
    StopSdlAudio();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
  }

  // Runs the world in real time, as the desktop loop does.
  void RunRealTime(AudioWorld& w, float seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<float>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      w->Step(0.01f);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  // Left channel of what the device played.
  std::vector<float> Played() {
    StopSdlAudio();
    std::ifstream in(output, std::ios::binary);
    std::vector<float> stereo;
    float frame[2];
    while (in.read(reinterpret_cast<char*>(frame), sizeof frame)) stereo.push_back(frame[0]);
    return stereo;
  }

  audio_test::AudioContent content;
  audio_test::AudioContent scratch;
  std::filesystem::path output;
};

float Peak(const std::vector<float>& s, size_t from, size_t to) {
  float peak = 0;
  for (size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::fabs(s[i]));
  return peak;
}

TEST_F(SdlAudioTest, ASoundIsHeardAndFallsSilentWhileTheGameIsPaused) {
  EXPECT_TRUE(SdlAudioRunning());
  AudioWorld w(content.Path());
  ASSERT_NE(w->Instantiate("Sound/long"), nullptr);  // a 1 s tone, peak 0.5
  RunRealTime(w, 0.4f);
  w->time.timeScale = 0.0f;
  RunRealTime(w, 0.4f);
  std::vector<float> left = Played();

  ASSERT_GT(left.size(), 20000u) << "the device played for most of the 0.8 s";
  // Centred: each side gets 0.707 of the tone.
  size_t loudest = 0;
  for (size_t i = 0; i < left.size(); ++i) {
    if (std::fabs(left[i]) > std::fabs(left[loudest])) loudest = i;
  }
  EXPECT_NEAR(std::fabs(left[loudest]), 0.5f * std::sqrt(0.5f), 0.03f);
  // The last tenth of a second, well after the pause, is silent.
  size_t tail = left.size() - left.size() / 8;
  EXPECT_LT(Peak(left, tail, left.size()), 1e-4f);
  EXPECT_GT(loudest, 0u);
  EXPECT_LT(loudest, tail);
}

TEST_F(SdlAudioTest, TheMasterVolumeScalesTheOutput) {
  SetMasterVolume(0.25f);
  AudioWorld w(content.Path());
  w->Instantiate("Sound/long");
  RunRealTime(w, 0.4f);
  std::vector<float> left = Played();
  SetMasterVolume(1.0f);
  ASSERT_GT(left.size(), 5000u);
  EXPECT_NEAR(Peak(left, 0, left.size()), 0.25f * 0.5f * std::sqrt(0.5f), 0.01f);
}

}  // namespace
