/*
 * Feeds clips with known samples into a Mixer and reads the rendered numbers back. Constant clips
 * show levels, panning and when a voice ends; ramps show which position is being played. The usual
 * path is Start, optionally Set, SetPaused or Stop, then Render, and time moves on only by the
 * frames rendered, so no clock or audio device is involved. Most voices are panned fully left,
 * which puts the clip's own level into the left channel.
 */
#include "engine/audio/Mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace engine;

namespace {

// At 1000 Hz one frame is one millisecond, and a clip of the same rate plays one sample per frame
// at pitch 1.
constexpr int kRate = 1000;

std::shared_ptr<const AudioClip> Constant(float value, int samples, int rate = kRate) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = "constant";
  clip->sampleRate = rate;
  clip->samples.assign(size_t(samples), value);
  return clip;
}

// A rising ramp 0, 1, 2, ... so positions can be read back from the output.
std::shared_ptr<const AudioClip> Ramp(int samples) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = "ramp";
  clip->sampleRate = kRate;
  // The values are scaled to stay below 1: in a ramp of 1000 samples, sample 100 reads 0.1.
  for (int i = 0; i < samples; ++i) clip->samples.push_back(float(i) / float(samples));
  return clip;
}

// The output is interleaved stereo, so frame i has its left sample at 2 * i and its right one at 2
// * i + 1. Filling the buffer with 99 first exposes a Render that adds to the buffer or leaves
// part of it unwritten.
std::vector<float> Render(Mixer& m, int frames) {
  std::vector<float> out(size_t(2 * frames), 99.0f);
  m.Render(out.data(), frames);
  return out;
}

VoiceParams Params(float gain, float pan = 0, float pitch = 1, bool loop = false) {
  VoiceParams p;
  p.gain = gain;
  p.pan = pan;
  p.pitch = pitch;
  p.loop = loop;
  return p;
}

// In the middle each side gets 0.5 * sqrt(0.5), about 0.354. The squares of the two sides add up
// to 0.25, the same power as 0.5 on one side alone.
TEST(Mixer, PansWithEqualPower) {
  struct Case {
    float pan, left, right;
  } cases[] = {{0, 0.5f * std::sqrt(0.5f), 0.5f * std::sqrt(0.5f)}, {-1, 0.5f, 0}, {1, 0, 0.5f}};
  for (const Case& c : cases) {
    Mixer m(kRate);
    m.Start(Constant(0.5f, 100), 0, Params(1, c.pan));
    auto out = Render(m, 10);
    EXPECT_NEAR(out[0], c.left, 1e-5) << "pan " << c.pan;
    EXPECT_NEAR(out[1], c.right, 1e-5) << "pan " << c.pan;
  }
}

TEST(Mixer, VoicesAddUpAndTheOutputIsLimited) {
  Mixer m(kRate);
  m.Start(Constant(0.5f, 100), 0, Params(1, -1));
  m.Start(Constant(0.25f, 100), 0, Params(1, -1));
  EXPECT_NEAR(Render(m, 1)[0], 0.75f, 1e-5);
  // These four bring the sum to 0.75 + 4 * 0.9 = 4.35, far over full scale.
  for (int i = 0; i < 4; ++i) m.Start(Constant(0.9f, 100), 0, Params(1, -1));
  EXPECT_FLOAT_EQ(Render(m, 1)[0], 1.0f) << "clipped, never beyond full scale";
}

// The one-shot is panned left and the loop right, so each can be read from its own channel. Frame
// 49 is the last of the 50 samples and frame 50 the first after them.
TEST(Mixer, AClipEndsAfterItsSamplesUnlessItLoops) {
  Mixer m(kRate);
  VoiceId once = m.Start(Constant(0.5f, 50), 0, Params(1, -1));
  VoiceId looped = m.Start(Constant(0.25f, 50), 0, Params(1, 1, 1, true));
  auto out = Render(m, 80);
  EXPECT_NEAR(out[2 * 49], 0.5f, 1e-5);
  EXPECT_NEAR(out[2 * 50], 0.0f, 1e-6) << "the one-shot is over after 50 samples";
  EXPECT_NEAR(out[2 * 79 + 1], 0.25f, 1e-5) << "the loop goes round";
  EXPECT_FALSE(m.IsActive(once));
  EXPECT_TRUE(m.IsActive(looped));
  EXPECT_EQ(m.ActiveVoices(), 1);
}

// The frames to the end are 100 * 1000 / clipRate / pitch: a 500 Hz clip lasts 200 frames, and a
// 2000 Hz clip at pitch 0.5 lasts 100. Rendering stops 2 frames short and then goes 2 past,
// leaving room for rounding at the end.
TEST(Mixer, PitchAndTheClipRateSetTheSpeed) {
  struct Case {
    int clipRate;
    float pitch;
    int framesToEnd;  // of a 100-sample clip at the mixer's 1000 Hz
  } cases[] = {{1000, 1, 100}, {1000, 2, 50}, {500, 1, 200}, {2000, 0.5f, 100}};
  for (const Case& c : cases) {
    Mixer m(kRate);
    VoiceId v = m.Start(Constant(0.5f, 100, c.clipRate), 0, Params(1, -1, c.pitch));
    Render(m, c.framesToEnd - 2);
    EXPECT_TRUE(m.IsActive(v)) << c.clipRate << " Hz, pitch " << c.pitch;
    Render(m, 4);
    EXPECT_FALSE(m.IsActive(v)) << c.clipRate << " Hz, pitch " << c.pitch;
  }
}

// The offset is in seconds: 0.5 s into a 1000 Hz ramp of 1000 samples is sample 500, which reads
// 0.5.
TEST(Mixer, StartsAtAnOffset) {
  Mixer m(kRate);
  m.Start(Ramp(1000), 0.5, Params(1, -1));
  EXPECT_NEAR(Render(m, 1)[0], 0.5f, 1e-3);
}

TEST(Mixer, GainChangesGlideInsteadOfClicking) {
  Mixer m(kRate * 10);  // 10 kHz: the 8 ms glide is 80 samples
  VoiceId v = m.Start(Constant(1.0f, 10000), 0, Params(1, -1));
  // Gets the voice sounding at full gain, so that the change below has a level to glide down from.
  Render(m, 10);
  m.Set(v, Params(0, -1));
  auto out = Render(m, 100);
  EXPECT_GT(out[0], 0.95f) << "no jump at the change";
  for (int i = 1; i < 100; ++i) EXPECT_LE(out[2 * i], out[2 * (i - 1)] + 1e-6f);
  EXPECT_FLOAT_EQ(out[2 * 99], 0.0f) << "silent once the glide is done";
}

// After 100 frames the ramp stands at 0.1. Neither the whole-mixer pause nor the pause of one
// voice may use up samples, although 300 frames are rendered during each.
TEST(Mixer, PausingHoldsThePlace) {
  Mixer m(kRate);
  VoiceId v = m.Start(Ramp(1000), 0, Params(1, -1));
  Render(m, 100);
  m.SetPaused(true);
  auto held = Render(m, 300);
  for (float s : held) EXPECT_EQ(s, 0.0f);
  m.SetPaused(false);
  EXPECT_NEAR(Render(m, 1)[0], 0.1f, 2e-3) << "goes on where it was";
  m.SetVoicePaused(v, true);
  Render(m, 300);
  m.SetVoicePaused(v, false);
  EXPECT_NEAR(Render(m, 1)[0], 0.101f, 2e-3);
}

TEST(Mixer, MasterGainScalesTheMix) {
  Mixer m(kRate);
  m.SetMasterGain(0.5f);
  m.Start(Constant(0.8f, 1000), 0, Params(1, -1));
  auto out = Render(m, 100);
  // Reads the last frame, where 0.8 * 0.5 must be reached however the gain got there.
  EXPECT_NEAR(out[2 * 99], 0.4f, 1e-4);
}

// A level set in silence (a device just opened, the settings screen before the level's first
// sound) holds from the first sample of the next sound; one changed while a sound plays glides
// there without a click.
TEST(Mixer, TheMasterGainJumpsAfterSilenceAndGlidesWhileSounding) {
  for (bool renderedSilenceFirst : {false, true}) {
    Mixer m(kRate * 100);
    if (renderedSilenceFirst) Render(m, 10);
    m.SetMasterGain(0.25f);
    // The clip has the mixer's own rate and lasts a full second, so it covers both renders below
    // and the changes seen come from the gain alone. The first sample is 0.8 * 0.25 = 0.2.
    m.Start(Constant(0.8f, 100000, kRate * 100), 0, Params(1, -1));
    auto out = Render(m, 10);
    EXPECT_NEAR(out[0], 0.2f, 1e-4) << "the first sample; silence rendered first: " << renderedSilenceFirst;

    m.SetMasterGain(1.0f);
    out = Render(m, 2000);
    EXPECT_LT(out[0], 0.3f) << "no jump while sounding";
    // Compares the left samples of the second and first frames: the glide is already rising.
    EXPECT_GT(out[2], out[0]);
    EXPECT_NEAR(out[2 * 1999], 0.8f, 1e-4) << "there after the glide";
  }
}

// The second argument allows two voices. Starting the third, at gain 0.5, ends the one at 0.1 and
// leaves the one at 1.0 playing, so the age of a voice does not decide.
TEST(Mixer, AFullMixerGivesUpItsQuietestVoice) {
  Mixer m(kRate, 2);
  VoiceId loud = m.Start(Constant(0.5f, 1000), 0, Params(1));
  VoiceId quiet = m.Start(Constant(0.5f, 1000), 0, Params(0.1f));
  VoiceId fresh = m.Start(Constant(0.5f, 1000), 0, Params(0.5f));
  EXPECT_TRUE(m.IsActive(loud));
  EXPECT_FALSE(m.IsActive(quiet));
  EXPECT_TRUE(m.IsActive(fresh));
  m.Stop(fresh);
  EXPECT_FALSE(m.IsActive(fresh));
  EXPECT_EQ(m.ActiveVoices(), 1);
}

}  // namespace
