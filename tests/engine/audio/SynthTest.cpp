/*
 * Renders sound recipes written as JSON and measures the resulting samples, since the exact
 * waveform matters less than its pitch, level and timing. Recipes go through Synthesize, which
 * returns a clip together with a list of errors; Render wraps it for recipes that must give none.
 * Window cuts a stretch of seconds out of the clip, and ZeroCrossingFrequency, Rms and PeakOf turn
 * that stretch into one number to compare. Later tests cover broken recipes, where both the errors
 * and whatever clip is left are checked, then recipes loaded from files, and finally the game's
 * own recipes.
 */
#include "engine/audio/Synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace engine {
namespace {

using nlohmann::json;

constexpr int kRate = 44100;

// For recipes that are expected to be valid; tests of broken ones call Synthesize themselves. The
// message is evaluated just when the check fails, so errors.front() is not called on an empty
// list. The name matters for noise, which is seeded from it.
AudioClip Render(const json& recipe, std::string_view name = "test") {
  SynthResult result = Synthesize(recipe, name, kRate);
  EXPECT_TRUE(result.errors.empty()) << result.errors.front();
  return result.clip;
}

// Samples [from, to) seconds of a clip.
std::vector<float> Window(const AudioClip& clip, double from, double to) {
  // The end is cut off at the length of the clip, but the start is not, so from has to lie within
  // the clip.
  const auto a = static_cast<std::size_t>(from * clip.sampleRate);
  const auto b = std::min(clip.samples.size(), static_cast<std::size_t>(to * clip.sampleRate));
  return {clip.samples.begin() + static_cast<long>(a), clip.samples.begin() + static_cast<long>(b)};
}

// Frequency from upward zero crossings, Hz.
double ZeroCrossingFrequency(const std::vector<float>& samples, int rate) {
  // A simple wave crosses zero upwards once per cycle. The count is whole, so a window of 0.1 s
  // resolves steps of 10 Hz and one of about 1 s steps of 1 Hz; the tolerances in the tests follow
  // from that.
  int crossings = 0;
  for (std::size_t i = 1; i < samples.size(); ++i)
    if (samples[i - 1] < 0.0f && samples[i] >= 0.0f) ++crossings;
  return crossings * static_cast<double>(rate) / static_cast<double>(samples.size());
}

// Sums in double, so that adding many small squares does not lose precision, and gives 0 for an
// empty window instead of dividing by zero.
double Rms(const std::vector<float>& samples) {
  double sum = 0.0;
  for (float s : samples) sum += static_cast<double>(s) * s;
  return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

float PeakOf(const std::vector<float>& samples) {
  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  return peak;
}

// One layer and no envelope, so the default fades apply at both ends. json::array states outright
// that "layers" is a list, whatever the nested braces might be taken for.
json Tone(const std::string& type, double freq, double duration = 1.0) {
  return {{"duration", duration},
          {"layers", json::array({{{"source", {{"type", type}, {"freq", freq}}}}})}};
}

TEST(Synth, LengthIsDurationTimesRate) {
  struct Case {
    double duration;
    int rate;
    bool loop;
  };
  // The sample count is rounded to the nearest whole number: 0.01 s at 8000 Hz is 80 samples, 2.5
  // s at 48000 Hz is 120000. The looping case shows that a crossfade at the seam does not change
  // the length.
  for (const Case& c : {Case{1.0, 44100, false}, Case{0.25, 22050, false}, Case{2.5, 48000, false},
                        Case{1.5, 44100, true}, Case{0.01, 8000, false}}) {
    json recipe = Tone("sine", 220.0, c.duration);
    if (c.loop) recipe["loop"] = true;
    SynthResult result = Synthesize(recipe, "length", c.rate);
    ASSERT_TRUE(result.errors.empty()) << result.errors.front();
    EXPECT_EQ(result.clip.samples.size(),
              static_cast<std::size_t>(std::lround(c.duration * c.rate)))
        << c.duration << " s at " << c.rate;
    EXPECT_NEAR(result.clip.Length(), c.duration, 1.0 / c.rate);
    EXPECT_EQ(result.clip.sampleRate, c.rate);
  }
}

// The two mistakes end differently. A duration of 45 s is reported but still gives a clip of the
// maximum length, while 0 s is reported and gives no samples.
TEST(Synth, DurationIsCappedAndMustBePositive) {
  SynthResult tooLong = Synthesize(Tone("sine", 100.0, 45.0), "long", 8000);
  ASSERT_FALSE(tooLong.errors.empty());
  EXPECT_NE(tooLong.errors.front().find("duration"), std::string::npos);
  EXPECT_FLOAT_EQ(tooLong.clip.Length(), kSynthMaxDuration);

  SynthResult zero = Synthesize(Tone("sine", 100.0, 0.0), "zero");
  ASSERT_FALSE(zero.errors.empty());
  EXPECT_TRUE(zero.clip.samples.empty());
}

// The layer gain of 0.1 keeps the peak low, so that tripling it stays under 0.45 and is not held
// back by the limit at full scale.
TEST(Synth, NormalizeSetsThePeakAndGainScales) {
  json recipe = Tone("saw", 330.0, 0.5);
  recipe["layers"][0]["gain"] = 0.1;
  const float quietPeak = Render(recipe).Peak();
  EXPECT_GT(quietPeak, 0.05f);
  EXPECT_LT(quietPeak, 0.15f);

  recipe["gain"] = 3.0;
  EXPECT_NEAR(Render(recipe).Peak(), 3.0f * quietPeak, 1e-4f);

  // "gain" and "normalize" together are an error, which Render would report, so one is removed
  // before the other is set.
  recipe.erase("gain");
  for (double target : {0.25, 0.8, 1.0}) {
    recipe["normalize"] = target;
    EXPECT_NEAR(Render(recipe).Peak(), target, 1e-5) << target;
  }
}

// A square wave times 4 goes far beyond full scale. The recipe is told so under the key "gain",
// and the clip still comes back, held to 1.
TEST(Synth, LoudMixWithoutNormalizeIsReportedAndLimited) {
  json recipe = Tone("square", 100.0, 0.2);
  recipe["gain"] = 4.0;
  SynthResult result = Synthesize(recipe, "loud");
  ASSERT_EQ(result.errors.size(), 1u);
  EXPECT_EQ(result.errors.front().rfind("gain:", 0), 0u) << result.errors.front();
  EXPECT_LE(result.clip.Peak(), 1.0f);
}

TEST(Synth, WaveformsPlayTheirFrequency) {
  // The tolerance is 1 % plus 2 Hz, about 3 Hz at 110 Hz: the fixed part covers the whole-cycle
  // counting, which weighs most at low frequencies.
  for (const std::string type : {"sine", "square", "saw", "triangle"}) {
    for (double freq : {110.0, 440.0, 1000.0, 3520.0}) {
      const AudioClip clip = Render(Tone(type, freq));
      // Skip the first and last 20 ms, where the default envelope opens and closes.
      EXPECT_NEAR(ZeroCrossingFrequency(Window(clip, 0.02, 0.98), kRate), freq, freq * 0.01 + 2.0)
          << type << " at " << freq << " Hz";
    }
  }
}

// The expected values come from the glide formulas over 2 s. Exponential is 200 * 10^(t/2), giving
// about 217 Hz at 0.07 s and 1845 Hz at 1.93 s; linear is 200 + 900 * t, giving 263 Hz and 1937
// Hz. Halfway they are sqrt(200 * 2000) = 632 Hz and 1100 Hz.
TEST(Synth, ChirpGlidesFromStartToEndFrequency) {
  for (const std::string sweep : {"exp", "linear"}) {
    json recipe = Tone("sine", 200.0, 2.0);
    recipe["layers"][0]["source"]["freqEnd"] = 2000.0;
    recipe["layers"][0]["source"]["sweep"] = sweep;
    const AudioClip clip = Render(recipe);
    const double early = ZeroCrossingFrequency(Window(clip, 0.02, 0.12), kRate);
    const double middle = ZeroCrossingFrequency(Window(clip, 0.95, 1.05), kRate);
    const double late = ZeroCrossingFrequency(Window(clip, 1.88, 1.98), kRate);
    // At 0.07 s and 1.93 s.
    EXPECT_NEAR(early, sweep == "exp" ? 216.0 : 263.0, 15.0) << sweep;
    EXPECT_NEAR(late, sweep == "exp" ? 1845.0 : 1937.0, 60.0) << sweep;
    // Halfway, an exponential glide is at the geometric mean, a linear one at the plain mean.
    EXPECT_NEAR(middle, sweep == "exp" ? 632.0 : 1100.0, 50.0) << sweep;
  }
}

TEST(Synth, GlideSpansTheLayerEvenWhenItFadesEarly) {
  // The sound dies at 0.5 s but the layer lasts 1 s: at 0.25 s the glide is a quarter of the
  // way (in octaves) from 1000 Hz to 100 Hz.
  json recipe = Tone("sine", 1000.0, 1.0);
  // A quarter of the way is 1000 * 10^(-0.25) = 562 Hz. If the glide were squeezed into the
  // audible half second, it would already be halfway there, at about 316 Hz.
  recipe["layers"][0]["source"]["freqEnd"] = 100.0;
  recipe["layers"][0]["envelope"] = {{"attack", 0.0}, {"decay", 0.5}, {"sustain", 0.0}};
  const AudioClip clip = Render(recipe);
  EXPECT_NEAR(ZeroCrossingFrequency(Window(clip, 0.2, 0.3), kRate), 562.0, 25.0);
  // Exactly zero, because the decay ends at a sustain level of 0 and not merely near it.
  EXPECT_EQ(PeakOf(Window(clip, 0.5, 1.0)), 0.0f);
}

// Output level of a sine of `toneFreq` through one filter, relative to the unfiltered sine.
double FilterGain(const std::string& type, double cutoff, double q, double toneFreq, int stages) {
  json recipe = Tone("sine", toneFreq, 0.5);
  // Both measurements use the middle of the clip, away from the fades at its ends and from the
  // moment the filter needs to settle. Dividing by the dry level leaves the filter's own gain.
  const double dry = Rms(Window(Render(recipe), 0.1, 0.4));
  recipe["layers"][0]["filter"] = {
      {"type", type}, {"cutoff", cutoff}, {"q", q}, {"stages", stages}};
  return Rms(Window(Render(recipe), 0.1, 0.4)) / dry;
}

TEST(Synth, FiltersPassAndStopTheRightBands) {
  // The gains are plain factors, not decibels: the bound 0.02 is about -34 dB and 0.0005 about -66
  // dB, a little looser than the -36 and -72 dB the slopes predict.
  struct Case {
    std::string type;
    double cutoff, q, tone;
    int stages;
    double minGain, maxGain;
  };
  const Case cases[] = {
      {"lowpass", 500, 0.707, 100, 1, 0.95, 1.05},    // well below the cutoff: untouched
      {"lowpass", 500, 0.707, 4000, 1, 0.0, 0.02},    // three octaves above: about -36 dB
      {"lowpass", 500, 0.707, 4000, 2, 0.0, 0.0005},  // two stages: about -72 dB
      {"highpass", 2000, 0.707, 8000, 1, 0.95, 1.05}, {"highpass", 2000, 0.707, 250, 1, 0.0, 0.02},
      {"bandpass", 1000, 10, 1000, 1, 0.95, 1.05},  // the centre passes at 0 dB
      {"bandpass", 1000, 10, 300, 1, 0.0, 0.05},      {"bandpass", 1000, 10, 3000, 1, 0.0, 0.05},
      {"notch", 1000, 2, 1000, 1, 0.0, 0.05},         {"notch", 1000, 2, 100, 1, 0.95, 1.05},
  };
  for (const Case& c : cases) {
    const double gain = FilterGain(c.type, c.cutoff, c.q, c.tone, c.stages);
    EXPECT_GE(gain, c.minGain) << c.type << " " << c.cutoff << " Hz, tone " << c.tone << " Hz";
    EXPECT_LE(gain, c.maxGain) << c.type << " " << c.cutoff << " Hz, tone " << c.tone << " Hz";
  }
}

// The measure is the energy of the sample-to-sample steps divided by the energy of the samples.
// Where neighbouring samples are unrelated it comes to about 2, and for a smooth wave it is close
// to 0, so the low-passed noise must fall to a hundredth of the unfiltered value.
TEST(Synth, LowPassTakesTheHissOutOfNoise) {
  // High-frequency energy shows in the step from one sample to the next.
  auto stepEnergy = [](const AudioClip& clip) {
    double sum = 0.0, level = 0.0;
    for (std::size_t i = 1; i < clip.samples.size(); ++i) {
      const double step = clip.samples[i] - clip.samples[i - 1];
      sum += step * step;
      level += static_cast<double>(clip.samples[i]) * clip.samples[i];
    }
    return sum / level;  // independent of loudness
  };
  json recipe = {{"duration", 0.5}, {"layers", json::array({{{"source", {{"type", "noise"}}}}})}};
  const double white = stepEnergy(Render(recipe));
  recipe["layers"][0]["filter"] = {{"type", "lowpass"}, {"cutoff", 800}};
  const double filtered = stepEnergy(Render(recipe));
  EXPECT_LT(filtered, white * 0.01);

  // A sweep from 200 Hz to 8 kHz gets brighter as it goes.
  recipe["layers"][0]["filter"]["cutoff"] = 200;
  recipe["layers"][0]["filter"]["cutoffEnd"] = 8000;
  const AudioClip swept = Render(recipe);
  // Copied whole so that rate and name come along; just the samples are then cut down to the dull
  // and the bright end of the sweep.
  AudioClip early = swept, late = swept;
  early.samples = Window(swept, 0.02, 0.15);
  late.samples = Window(swept, 0.35, 0.48);
  EXPECT_GT(stepEnergy(late), stepEnergy(early) * 10.0);
}

// The layer lasts from 0.2 to 0.5 s. A band-pass with this sharpness rings on after its input
// stops, so demanding exactly 0 outside shows that no filter tail leaks past the envelope. The
// same must hold for both ways of writing an envelope.
TEST(Synth, EnvelopeIsSilentOutsideTheLayer) {
  const json adsr = {{"attack", 0.05}, {"decay", 0.05}, {"sustain", 0.5}, {"release", 0.1}};
  const json points = {{"points", {{0.0, 0.0}, {0.05, 1.0}, {0.2, 0.3}, {0.3, 0.0}}}};
  for (const json& envelope : {adsr, points}) {
    const json recipe = {{"duration", 1.0},
                         {"layers",
                          {{{"source", {{"type", "noise"}, {"color", "pink"}}},
                            {"start", 0.2},
                            {"length", 0.3},
                            {"envelope", envelope},
                            {"filter", {{"type", "bandpass"}, {"cutoff", 1500}, {"q", 4}}}}}}};
    const AudioClip clip = Render(recipe);
    EXPECT_EQ(PeakOf(Window(clip, 0.0, 0.2)), 0.0f) << envelope.dump();
    EXPECT_EQ(PeakOf(Window(clip, 0.501, 1.0)), 0.0f) << envelope.dump();
    EXPECT_GT(Rms(Window(clip, 0.25, 0.45)), 0.01) << envelope.dump();
  }
}

TEST(Synth, EnvelopeShapesTheLevel) {
  const json recipe = {
      {"duration", 1.0},
      {"layers",
       {{{"source", {{"type", "sine"}, {"freq", 500}}},
         {"envelope", {{"attack", 0.1}, {"decay", 0.1}, {"sustain", 0.5}, {"release", 0.2}}}}}}};
  const AudioClip clip = Render(recipe);
  EXPECT_NEAR(PeakOf(Window(clip, 0.0, 0.01)), 0.1f, 0.02f);   // opening
  EXPECT_NEAR(PeakOf(Window(clip, 0.09, 0.11)), 1.0f, 0.02f);  // top of the attack
  EXPECT_NEAR(PeakOf(Window(clip, 0.3, 0.7)), 0.5f, 0.01f);    // sustain
  EXPECT_NEAR(PeakOf(Window(clip, 0.9, 0.91)), 0.25f, 0.02f);  // halfway through the release
  EXPECT_LT(PeakOf(Window(clip, 0.995, 1.0)), 0.02f);
}

// The pitch list has two entries for three copies, so it starts over: the third copy is back at
// 400 Hz. Copies begin 0.4 s apart and last 0.2 s, which leaves a silent gap after each.
TEST(Synth, RepeatsPlaceCopiesWithTheirOwnPitchAndGain) {
  const json recipe = {
      {"duration", 1.2},
      {"layers",
       {{{"source", {{"type", "sine"}, {"freq", 400}}},
         {"length", 0.2},
         {"repeat",
          {{"count", 3}, {"interval", 0.4}, {"pitch", {1.0, 2.0}}, {"gain", {1.0, 0.5, 0.25}}}}}}}};
  const AudioClip clip = Render(recipe);
  const double starts[] = {0.0, 0.4, 0.8};
  const double freqs[] = {400.0, 800.0, 400.0};
  const float peaks[] = {1.0f, 0.5f, 0.25f};
  for (int r = 0; r < 3; ++r) {
    EXPECT_NEAR(ZeroCrossingFrequency(Window(clip, starts[r] + 0.02, starts[r] + 0.18), kRate),
                freqs[r], 15.0)
        << "repeat " << r;
    EXPECT_NEAR(PeakOf(Window(clip, starts[r], starts[r] + 0.2)), peaks[r], 0.02f)
        << "repeat " << r;
    EXPECT_EQ(PeakOf(Window(clip, starts[r] + 0.201, starts[r] + 0.4)), 0.0f) << "gap after " << r;
  }
}

// 0.5 s holds 166.25 cycles, so the plain clip ends near 1 and begins at 0. The largest ordinary
// step of this sine is about 0.047: the plain seam has to exceed ten such steps, and the looped
// one must stay below one and a half.
TEST(Synth, LoopSeamIsSmoothAndKeepsEventsWhole) {
  // 332.5 Hz ends 0.5 s a quarter of a cycle out of step, so a plain cut clicks.
  json recipe = Tone("sine", 332.5, 0.5);
  // Without this the default fades would bring both ends to zero and hide the jump at the seam.
  recipe["layers"][0]["envelope"] = {{"attack", 0}, {"release", 0}};
  const AudioClip plain = Render(recipe);
  recipe["loop"] = true;
  const AudioClip loop = Render(recipe);
  auto seamStep = [](const AudioClip& clip) {
    return std::abs(clip.samples.front() - clip.samples.back());
  };
  const float normalStep =
      static_cast<float>(2.0 * 3.14159 * 332.5 / kRate);  // largest step of the sine
  EXPECT_GT(seamStep(plain), 10.0f * normalStep);
  EXPECT_LT(seamStep(loop), 1.5f * normalStep);
  EXPECT_LE(loop.Peak(), 1.0f);

  // A thump at time 0 of a loop starts at full strength (no fade-in); one that runs over the
  // end wraps round to the start.
  auto thump = [](double start) {
    return json{{"duration", 1.0},
                {"loop", true},
                {"layers",
                 {{{"source", {{"type", "sine"}, {"freq", 100}}},
                   {"start", start},
                   {"length", 0.1},
                   {"envelope", {{"attack", 0.0}, {"release", 0.0}}}}}}};
  };
  const AudioClip atStart = Render(thump(0.0));
  // In 2 ms a 100 Hz sine climbs to sin(1.257), about 0.95. A fade-in at the seam would leave it
  // lower.
  EXPECT_NEAR(PeakOf(Window(atStart, 0.0, 0.002)), std::sin(2 * 3.14159 * 100 * 0.002), 0.01);
  EXPECT_EQ(PeakOf(Window(atStart, 0.101, 1.0)), 0.0f);

  // Starting at 0.95 s with a length of 0.1 s, half the thump falls at the end of the clip and the
  // other half in its first 0.05 s. Each half holds five cycles and so comes close to a peak of 1.
  const AudioClip overTheEnd = Render(thump(0.95));
  EXPECT_GT(PeakOf(Window(overTheEnd, 0.0, 0.049)), 0.9f);
  EXPECT_EQ(PeakOf(Window(overTheEnd, 0.051, 0.949)), 0.0f);
  EXPECT_GT(PeakOf(Window(overTheEnd, 0.95, 1.0)), 0.9f);
}

// Covers voices shaped by a vowel and by listed formants, partials, and coloured noise. The peak
// shows that normalizing works on them, and the RMS that there is a sustained sound and not a
// single spike.
TEST(Synth, VoicePartialsAndNoiseSound) {
  const json sources[] = {
      {{"type", "voice"}, {"freq", 180}, {"freqEnd", 120}, {"vowel", "e"}, {"aspiration", 0.03}},
      {{"type", "voice"},
       {"freq", 120},
       {"formants", {{{"freq", 600}, {"q", 6}}, {{"freq", 1200}}}}},
      {{"type", "partials"},
       {"freq", 440},
       {"partials", {{{"ratio", 1}}, {{"ratio", 2.76}, {"decay", 0.2}}}}},
      {{"type", "noise"}, {"color", "brown"}},
  };
  for (const json& source : sources) {
    const json recipe = {{"duration", 0.4}, {"normalize", 0.9}, {"layers", {{{"source", source}}}}};
    const AudioClip clip = Render(recipe);
    EXPECT_NEAR(clip.Peak(), 0.9f, 1e-5f) << source.dump();
    EXPECT_GT(Rms(clip.samples), 0.05) << source.dump();
  }
  // A voice at 150 Hz buzzes at 150 Hz: its waveform repeats every period.
  const json voice = {
      {"duration", 0.3},
      {"layers", {{{"source", {{"type", "voice"}, {"freq", 150}, {"breath", 0}}}}}}};
  const AudioClip clip = Render(voice);
  // 44100 / 150 is exactly 294 samples, so shifting by one period lines up without a rounding
  // error. The range from 0.1 to 0.2 s plus one period stays inside the 0.3 s clip. "breath" is 0
  // in the recipe because added noise would not repeat.
  const std::size_t period = kRate / 150;
  double same = 0.0, total = 0.0;
  for (std::size_t i = kRate / 10; i < kRate / 5; ++i) {
    same += std::abs(clip.samples[i] - clip.samples[i + period]);
    total += std::abs(clip.samples[i]);
  }
  EXPECT_LT(same, 0.1 * total);
}

// The partial sounds at 220 * 2 = 440 Hz and starts at its gain of 0.8. The envelope has no attack
// or release, so the fall to 0.8 / e, about 0.29, after 0.25 s is the partial's own decay.
TEST(Synth, PartialsRingAtTheirRatioAndFade) {
  const json recipe = json::parse(R"({
    "duration": 1.0,
    "layers": [{
      "source": {"type": "partials", "freq": 220, "partials": [{"ratio": 2, "gain": 0.8, "decay": 0.25}]},
      "envelope": {"attack": 0, "release": 0}
    }]})");
  const AudioClip clip = Render(recipe);
  EXPECT_NEAR(ZeroCrossingFrequency(Window(clip, 0.0, 0.5), kRate), 440.0, 3.0);
  EXPECT_NEAR(PeakOf(Window(clip, 0.0, 0.01)), 0.8f, 0.02f);
  // After one decay time the partial is at 1/e of its start.
  EXPECT_NEAR(PeakOf(Window(clip, 0.25, 0.26)), 0.8f / std::exp(1.0f), 0.02f);
}

// Noise depends on the clip's name, so the same recipe sounds alike on each rendering but differs
// between "a" and "b". An explicit seed takes the place of the name, which makes those two equal.
TEST(Synth, RenderingIsDeterministicAndSeeded) {
  const json recipe = {{"duration", 0.2}, {"layers", {{{"source", {{"type", "noise"}}}}}}};
  EXPECT_EQ(Render(recipe, "a").samples, Render(recipe, "a").samples);
  EXPECT_NE(Render(recipe, "a").samples, Render(recipe, "b").samples);
  json seeded = recipe;
  seeded["seed"] = 7;
  EXPECT_EQ(Render(seeded, "a").samples, Render(seeded, "b").samples);
}

// Errors begin with the path of the offending key, with list positions counted from 0, as in
// layers[0].filter[1].cutoff. A recipe written in the wrong unit, type or order is thus traced to
// one spot. When a message is reworded, the start given here has to follow.
TEST(Synth, ErrorsNameTheKey) {
  struct Case {
    const char* recipe;
    const char* error;
  };
  const Case cases[] = {
      {R"({"duration":1,"layers":[{"source":{"type":"noise"}}],"volume":1})",
       "volume: unknown key"},
      {R"({"duration":"long","layers":[{"source":{"type":"noise"}}]})",
       "duration: expected a number, got string"},
      {R"({"layers":[{"source":{"type":"noise"}}]})", "duration: missing"},
      {R"({"duration":1})", "layers: missing"},
      {R"({"duration":1,"layers":{}})", "layers: expected a list, got object"},
      {R"({"duration":1,"layers":[]})", "layers: empty"},
      {R"({"duration":1,"layers":[{}]})", "layers[0].source: missing"},
      {R"({"duration":1,"layers":[{"source":{"type":"sin","freq":5}}]})",
       "layers[0].source.type: \"sin\" is not one of"},
      {R"({"duration":1,"layers":[{"source":{"type":"sine"}}]})", "layers[0].source.freq: missing"},
      {R"({"duration":1,"layers":[{"source":{"type":"sine","freq":0}}]})",
       "layers[0].source.freq: 0 is outside 1..20000"},
      {R"({"duration":1,"layers":[{"source":{"type":"noise","freq":100}}]})",
       "layers[0].source.freq: unknown key"},
      {R"({"duration":1,"layers":[{"source":{"type":"noise"}},{"source":{"type":"noise"}},
          {"source":{"type":"noise"},"filter":{"type":"lowpass","cutof":300}}]})",
       "layers[2].filter.cutof: unknown key"},
      {R"({"duration":1,"layers":[{"source":{"type":"noise"},
          "filter":[{"type":"lowpass","cutoff":300},{"type":"highpass","cutoff":"x"}]}]})",
       "layers[0].filter[1].cutoff: expected a number, got string"},
      {R"({"duration":1,"layers":[{"source":{"type":"noise"},"envelope":{"attack":true}}]})",
       "layers[0].envelope.attack: expected a number, got boolean"},
      {R"({"duration":1,"layers":[{"source":{"type":"noise"},"envelope":{"points":[[0,0],[0.5]]}}]})",
       "layers[0].envelope.points[1]: expected [seconds, level]"},
      {R"({"duration":1,"layers":[{"source":{"type":"noise"},"envelope":{"points":[[0.5,1],[0.2,0]]}}]})",
       "layers[0].envelope.points[1]: times must not go backwards"},
      {R"({"duration":1,"layers":[{"source":{"type":"noise"},"repeat":{"count":2.5,"interval":0.1}}]})",
       "layers[0].repeat.count: expected a whole number"},
      {R"({"duration":1,"layers":[{"source":{"type":"noise"},"repeat":{"count":3}}]})",
       "layers[0].repeat.interval: missing"},
      {R"({"duration":1,"layers":[{"source":{"type":"noise"},"repeat":{"count":2,"interval":0.1,"pitch":[1,"x"]}}]})",
       "layers[0].repeat.pitch[1]: expected a number, got string"},
      {R"({"duration":1,"layers":[{"source":{"type":"voice","freq":100,"vowel":"y"}}]})",
       "layers[0].source.vowel: \"y\" is not one of a, e, i, o, u"},
      {R"({"duration":1,"layers":[{"source":{"type":"partials","freq":100,"partials":[{"gain":1}]}}]})",
       "layers[0].source.partials[0].ratio: missing"},
      {R"({"duration":1,"layers":[{"source":{"type":"noise"},"start":2}]})",
       "layers[0].start: 2 is not before the end of the clip"},
      {R"({"duration":1,"crossfade":0.1,"layers":[{"source":{"type":"noise"}}]})",
       "crossfade: only used by loops"},
      {R"({"duration":1,"normalize":0.5,"gain":2,"layers":[{"source":{"type":"noise"}}]})",
       "gain: not used together with \"normalize\""},
      {R"({"duration":1,"layers":[{"source":{"type":"noise"},"tremolo":{"depth":0.5}}]})",
       "layers[0].tremolo.rate: missing"},
      {R"([1,2,3])", "recipe: expected an object, got array"},
      {R"({"duration":1,"layers":[{"source":{"type":"sine","freq":100},"gain":0}]})",
       "layers: the clip renders silent"},
      {R"({"duration":1,"layers":[{"source":{"type":"noise"},"filter":{"type":"lowpass","cutoff":300,"stages":9}}]})",
       "layers[0].filter.stages: 9 is outside 1..4"},
  };
  for (const Case& c : cases) {
    SynthResult result = Synthesize(json::parse(c.recipe), "broken");
    bool found = false;
    // A match at position 0 is a prefix test, so the table may leave out the end of a message,
    // such as the list of permitted types. The expected error may stand anywhere in the list, as
    // one mistake can lead to others.
    for (const std::string& error : result.errors) found = found || error.rfind(c.error, 0) == 0;
    EXPECT_TRUE(found) << "recipe " << c.recipe << "\nexpected an error starting with: " << c.error
                       << "\ngot: " << (result.errors.empty() ? "(none)" : result.errors.front());
    // Even a faulty recipe must not give samples beyond full scale.
    EXPECT_LE(result.clip.Peak(), 1.0f);
  }
}

// The unknown source type and the empty partials list cost their own layers and one error each.
// What remains is the sine at gain 0.5 over the full 22050 samples, hence the peak of 0.5.
TEST(Synth, BrokenLayersAreLeftOutOfAPartialClip) {
  const json recipe = json::parse(R"({
    "duration": 0.5,
    "layers": [
      {"source": {"type": "sine", "freq": 440}, "gain": 0.5},
      {"source": {"type": "wobble"}},
      {"source": {"type": "partials", "freq": 300, "partials": []}}
    ]})");
  SynthResult result = Synthesize(recipe, "partial");
  EXPECT_EQ(result.errors.size(), 2u);
  EXPECT_EQ(result.clip.samples.size(), static_cast<std::size_t>(kRate / 2));
  EXPECT_NEAR(result.clip.Peak(), 0.5f, 0.01f);
}

// With an interval of 0 the copies lie on top of each other, so the 30 s clip length does not
// bound the work: 64 * 30 s is 1920 s of rendering. The limit is reported against the layer that
// exceeds it, and a clip of full length with sound in it still comes back.
TEST(Synth, RunawayRecipeIsCutShort) {
  // 64 repeats of a 30 s layer would be half an hour of sound to render.
  const json recipe = json::parse(R"({
    "duration": 30,
    "layers": [
      {"source": {"type": "sine", "freq": 100}, "gain": 0.01},
      {"source": {"type": "noise"}, "gain": 0.01, "repeat": {"count": 64, "interval": 0}}
    ]})");
  SynthResult result = Synthesize(recipe, "runaway", 8000);
  ASSERT_EQ(result.errors.size(), 1u);
  EXPECT_EQ(result.errors.front().rfind("layers[1]: more than", 0), 0u) << result.errors.front();
  EXPECT_FLOAT_EQ(result.clip.Length(), 30.0f);
  EXPECT_GT(result.clip.Peak(), 0.0f);
}

// Besides zero and negative rates, 1000 and 500000 Hz are refused too, while other tests here
// render at 8000 to 48000 Hz. Each gives one error and no samples.
TEST(Synth, BadSampleRateGivesAnEmptyClip) {
  for (int rate : {0, -44100, 1000, 500000}) {
    SynthResult result = Synthesize(Tone("sine", 440.0), "rate", rate);
    EXPECT_EQ(result.errors.size(), 1u) << rate;
    EXPECT_TRUE(result.clip.samples.empty()) << rate;
  }
}

// The clip takes its name from the file without the extension, and errors start with the full
// path, so a message points to the recipe at fault.
TEST(Synth, LoaderNamesTheFile) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "synth_loader_test";
  std::filesystem::create_directories(dir);
  const auto write = [&](const std::string& file, const std::string& text) {
    std::ofstream(dir / file) << text;
    return dir / file;
  };

  // Unknown keys are normally errors; a key that starts with // is let through. 0.1 s at the
  // loader's default rate gives 4410 samples.
  const SynthResult good = LoadSoundRecipe(write("beep.json", R"({"duration":0.1,
      "// why": "comments are keys that start with //",
      "layers":[{"source":{"type":"sine","freq":1000}}]})"));
  EXPECT_TRUE(good.errors.empty());
  EXPECT_EQ(good.clip.name, "beep");
  EXPECT_EQ(good.clip.samples.size(), 4410u);

  const auto path = write("typo.json", R"({"duration":0.1,"layer":[]})");
  const SynthResult typo = LoadSoundRecipe(path);
  ASSERT_FALSE(typo.errors.empty());
  EXPECT_EQ(typo.errors.front().rfind(path.string() + ": ", 0), 0u) << typo.errors.front();

  // One file breaks off in the middle of its JSON and the other does not exist. Both must come
  // back as a single error with an empty clip, not as an exception.
  for (const auto& broken : {write("bad.json", "{\"duration\": 1,"), dir / "missing.json"}) {
    const SynthResult result = LoadSoundRecipe(broken);
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors.front().rfind(broken.string() + ": ", 0), 0u) << result.errors.front();
    EXPECT_TRUE(result.clip.samples.empty());
  }
  std::filesystem::remove_all(dir);
}

TEST(Synth, EveryGameRecipeRendersCleanly) {
  // The macro has to be defined by the build as a string literal, since it is joined to the
  // literal next to it at compile time.
  const std::filesystem::path dir = PANSELHILL_SOURCE_DIR "/content/sounds";
  int recipes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".json") continue;
    ++recipes;
    const SynthResult result = LoadSoundRecipe(entry.path());
    // Adds a failure for each error and carries on, so one run lists the problems of the whole
    // folder.
    for (const std::string& error : result.errors) ADD_FAILURE() << error;
    EXPECT_GT(result.clip.Length(), 0.0f) << entry.path();
    EXPECT_GT(result.clip.Peak(), 0.0f) << entry.path();
    EXPECT_LE(result.clip.Peak(), 1.0f) << entry.path();
  }
  // Without this an empty folder would pass, as the loop would have checked nothing.
  EXPECT_GT(recipes, 0) << "no recipes in " << dir;
}

}  // namespace
}  // namespace engine
