/*
 * Checks how lighting, desktop settings and the render scale are read from JSON or text, and how
 * an automatic scale reacts to frame times. Good input must come through exactly, while bad input
 * must leave a known value behind. Each reader reports trouble in its own way: the lighting adds
 * messages to a list, the scale returns false, and the desktop settings fall back silently or set
 * a damaged file aside. The desktop settings hold a render scale, so the two meet in the round
 * trip through a temporary directory. Nothing is drawn here.
 */
#include "engine/render/DesktopSettings.h"
#include "engine/render/RenderScale.h"
#include "engine/render/SceneLighting.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace engine;

TEST(SceneLighting, ReadsTheMoodAndNamesEveryUnknownKey) {
  auto settings = nlohmann::json::parse(R"({
    "navmesh": {"agentRadius": 0.3},
    "lighting": {"ambient": [0.2, 0.1, 0.0], "fog": {"color": "#102030", "density": 0.1, "thickness": 2},
                 "background": [0.5, 0.5, 0.5], "exposure": 1.5, "sun": true, "// note": "comments are fine"}
  })");
  std::vector<std::string> problems;
  SceneLighting l = SceneLighting::FromSettings(settings, problems);
  EXPECT_FLOAT_EQ(l.ambient.r, 0.2f);
  // The last pair of hex digits is blue: 0x30 is 48, and 48 / 255 is about 0.188.
  EXPECT_FLOAT_EQ(l.fogColor.b, 0x30 / 255.0f);
  EXPECT_FLOAT_EQ(l.fogDensity, 0.1f);
  // Asserted because the next check dereferences the optional, which is undefined when it is
  // empty.
  ASSERT_TRUE(l.background.has_value());
  EXPECT_FLOAT_EQ(l.background->g, 0.5f);
  EXPECT_FLOAT_EQ(l.exposure, 1.5f);
  // Only thickness and sun are reported. The key starting with two slashes passes as a comment,
  // and navmesh lies outside the lighting section. The order counts as well: the fog's problem
  // comes before the sun's.
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("fog.thickness: unknown key"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("sun: unknown key"), std::string::npos) << problems[1];
}

TEST(SceneLighting, BadValuesKeepTheNightDefaults) {
  struct Case {
    const char* json;
    // A fragment that must appear in the one message the row produces, so that the message leads
    // to the offending key.
    const char* words;
  } cases[] = {
      {R"({"lighting": {"ambient": "bright"}})", "ambient"},
      {R"({"lighting": {"fog": {"density": -1}}})", "fog.density"},
      {R"({"lighting": {"fog": 3}})", "fog"},
      {R"({"lighting": {"exposure": "x"}})", "exposure"},
      {R"({"lighting": []})", "expected an object"},
  };
  // The expected values come from a default-constructed object, so changing a default needs no
  // change here.
  SceneLighting defaults;
  for (const Case& c : cases) {
    std::vector<std::string> problems;
    SceneLighting l = SceneLighting::FromSettings(nlohmann::json::parse(c.json), problems);
    // Exactly one problem: a bad value must not set off further messages. The assertion also
    // guards the problems[0] below.
    ASSERT_EQ(problems.size(), 1u) << c.json;
    EXPECT_NE(problems[0].find(c.words), std::string::npos) << problems[0];
    EXPECT_EQ(l.ambient, defaults.ambient);
    EXPECT_FLOAT_EQ(l.fogDensity, defaults.fogDensity);
    EXPECT_FALSE(l.background.has_value());
  }
  // No lighting section: a dark night, not a grey day.
  std::vector<std::string> none;
  SceneLighting night = SceneLighting::FromSettings(nlohmann::json::object(), none);
  EXPECT_TRUE(none.empty());
  // A sum under 0.6 means the channels average less than 0.2. This bounds the darkness without
  // fixing the exact default colour.
  EXPECT_LT(night.ambient.r + night.ambient.g + night.ambient.b, 0.6f);
  EXPECT_GT(night.fogDensity, 0.0f);
}

TEST(SceneLighting, ASkyWithItsMoonWhereTheMoonlightComesFrom) {
  auto settings = nlohmann::json::parse(R"({"lighting": {"fog": {"color": [0.1, 0.2, 0.3]},
    "sky": {"zenith": "#000010", "stars": 0.4, "moon": {"rotation": [30, 90, 0], "size": 3, "color": [1, 1, 0.8]}}}})");
  std::vector<std::string> problems;
  SceneLighting l = SceneLighting::FromSettings(settings, problems);
  // The streamed problems[0] is evaluated only when the check fails, that is when the list has an
  // entry, so an empty list is never indexed.
  EXPECT_TRUE(problems.empty()) << problems[0];
  ASSERT_TRUE(l.sky.enabled);
  // In #000010 the blue pair is 0x10, which is 16.
  EXPECT_FLOAT_EQ(l.sky.zenith.b, 16 / 255.0f);
  EXPECT_EQ(l.sky.horizon, l.fogColor);  // no horizon of its own: it meets the fog
  EXPECT_FLOAT_EQ(l.sky.stars, 0.4f);
  ASSERT_TRUE(l.sky.moon);
  // A light turned 90° shines towards +x and 30° down: the moon stands in the west, 30° up.
  EXPECT_NEAR(l.sky.moonDirection.x, -std::cos(30 * kDeg2Rad), 1e-5f);
  // The stored direction points to the moon, opposite to the way its light travels: the light goes
  // along (0.866, -0.5, 0), so the moon lies at (-0.866, 0.5, 0).
  EXPECT_NEAR(l.sky.moonDirection.y, std::sin(30 * kDeg2Rad), 1e-5f);
  EXPECT_NEAR(l.sky.moonDirection.z, 0.0f, 1e-5f);
  EXPECT_FLOAT_EQ(l.sky.moonSize, 3.0f);

  struct Case {
    const char* json;
    const char* words;
  } cases[] = {
      {R"({"lighting": {"sky": {"stars": 2}}})", "sky.stars"},
      {R"({"lighting": {"sky": {"sun": true}}})", "sky.sun: unknown key"},
      {R"({"lighting": {"sky": {"moon": {"size": 90}}}})", "sky.moon.size"},
      {R"({"lighting": {"sky": {"moon": {"rotation": "up"}}}})", "sky.moon.rotation"},
      {R"({"lighting": {"sky": {"moon": 1}}})", "sky.moon"},
      {R"({"lighting": {"sky": "night"}})", "sky"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> found;
    SceneLighting bad = SceneLighting::FromSettings(nlohmann::json::parse(c.json), found);
    ASSERT_EQ(found.size(), 1u) << c.json;
    EXPECT_NE(found[0].find(c.words), std::string::npos) << found[0];
    // Checked for every row: a size of 90 is refused and the default kept, not clamped to the
    // nearest allowed size.
    EXPECT_FLOAT_EQ(bad.sky.moonSize, SkySettings{}.moonSize);
  }
  std::vector<std::string> none;
  // Without a lighting section there is no sky at all, and that is not a problem to report.
  EXPECT_FALSE(SceneLighting::FromSettings(nlohmann::json::object(), none).sky.enabled);
}

TEST(DesktopSettings, RoundTripAndSafeFallbacks) {
  testing_support::TempDir dir;
  // The directory is still empty, so a missing file must give the defaults.
  DesktopSettings defaults = DesktopSettings::Load(dir.Path());
  EXPECT_EQ(defaults.width, 1280);
  EXPECT_TRUE(defaults.vsync);
  DesktopSettings s;
  s.width = 1600;
  s.height = 900;
  s.fullscreen = true;
  s.masterVolume = 0.25f;
  s.language = "Japanese";
  s.renderScale = RenderScale::Fixed(0.7f);
  // Save returns an error text; an empty one means success.
  ASSERT_EQ(s.Save(dir.Path()), "");
  DesktopSettings back = DesktopSettings::Load(dir.Path());
  EXPECT_EQ(back.width, 1600);
  EXPECT_EQ(back.height, 900);
  EXPECT_TRUE(back.fullscreen);
  EXPECT_FLOAT_EQ(back.masterVolume, 0.25f);
  EXPECT_EQ(back.language, "Japanese");
  EXPECT_FLOAT_EQ(back.renderScale.Scale(), 0.7f);
  EXPECT_FALSE(back.renderScale.IsAutomatic());
  s.renderScale = RenderScale::Automatic();
  ASSERT_EQ(s.Save(dir.Path()), "");
  EXPECT_TRUE(DesktopSettings::Load(dir.Path()).renderScale.IsAutomatic());
  // The game's preference file is another file: nothing of it is touched.
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "prefs.json"));

  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before Load opens it. Each key is judged by itself: vsync is still taken although its
  // neighbours are bad.
  std::ofstream(dir.Path() / "desktop.json") << R"({"width": 5, "height": "tall", "masterVolume": 7, "vsync": false, "language": "../x", "renderScale": 0.1})";
  DesktopSettings odd = DesktopSettings::Load(dir.Path());
  EXPECT_EQ(odd.width, 320);      // clamped to a usable window
  EXPECT_EQ(odd.height, 720);     // not a number: the default
  EXPECT_FLOAT_EQ(odd.masterVolume, 1.0f);
  EXPECT_FALSE(odd.vsync);
  EXPECT_EQ(odd.language, "") << "not a language name: the system's";
  EXPECT_FLOAT_EQ(odd.renderScale.Scale(), 1.0f) << "out of range: full size";
  // A damaged file is kept aside for the player, not lost to the defaults saved at exit.
  const std::string deep = std::string(1000, '[') + std::string(1000, ']');
  // The last text is well formed, but 1e400 is beyond the range of a double.
  for (const std::string& damaged : {std::string("not json"), std::string("[1280, 720]"), deep,
                                     std::string(R"({"width": 1e400})")}) {
    SCOPED_TRACE(damaged.substr(0, 20));
    std::ofstream(dir.Path() / "desktop.json") << damaged;
    EXPECT_EQ(DesktopSettings::Load(dir.Path()).width, 1280);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "desktop.json"));
    // Each round must replace the copy left by the round before, since the kept text is compared
    // with the present one.
    std::ifstream bad(dir.Path() / "desktop.json.bad");
    // The extra parentheses round the first argument stop the line from being parsed as a function
    // declaration.
    std::string kept((std::istreambuf_iterator<char>(bad)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, damaged);
  }
  // This is 2^64 - 1. Narrowed to a signed integer it would become -1 and be clamped to 320; the
  // expected 16384 shows it is clamped as the large number it is.
  std::ofstream(dir.Path() / "desktop.json") << R"({"width": 18446744073709551615})";
  EXPECT_EQ(DesktopSettings::Load(dir.Path()).width, 16384) << "a huge number does not wrap round";
}

TEST(RenderScale, ReadsAutoOrAScaleFromHalfToWhole) {
  struct Case {
    const char* text;
    bool read;
    bool automatic;
    float scale;
  } cases[] = {
      {"auto", true, true, 1.0f},   {"1", true, false, 1.0f},    {"0.5", true, false, 0.5f},
      {"0.75", true, false, 0.75f}, {"0.4", false, false, 0},    {"1.5", false, false, 0},
      {"", false, false, 0},        {"0.7x", false, false, 0},   {"nan", false, false, 0},
      {"Auto", false, false, 0},
  };
  // The refused rows cover values outside 0.5 to 1, trailing text, wrong case and nan. Nan needs
  // care because every ordered comparison with it is false, so a test for too small or too large
  // alone would let it pass.
  for (const Case& c : cases) {
    // No accepted row uses 0.9, so a refused text that still wrote to the scale would show up.
    RenderScale scale = RenderScale::Fixed(0.9f);
    EXPECT_EQ(RenderScale::Parse(c.text, scale), c.read) << c.text;
    if (!c.read) {
      EXPECT_FLOAT_EQ(scale.Scale(), 0.9f) << c.text << ": left as it was";
      continue;
    }
    EXPECT_EQ(scale.IsAutomatic(), c.automatic) << c.text;
    EXPECT_FLOAT_EQ(scale.Scale(), c.scale) << c.text;
    RenderScale again;
    // What ToString writes must be readable by Parse and give the same scale.
    ASSERT_TRUE(RenderScale::Parse(scale.ToString(), again)) << scale.ToString();
    EXPECT_FLOAT_EQ(again.Scale(), scale.Scale());
  }
  int w = 0, h = 0;
  // Half of 721 is 360.5, so the expected 361 also fixes that the size is rounded up here and not
  // cut off.
  RenderScale::Fixed(0.5f).DrawnSize(1280, 721, w, h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 361);
}

// Automatic: slow frames draw smaller a step each half second, down to half; quick ones
// larger again; frames near the target leave it be. A fixed scale never moves.
TEST(RenderScale, TheAutomaticScaleFollowsTheFrameTime) {
  RenderScale scale = RenderScale::Automatic();
  // Feeds equal frames until the given time is filled, without any real waiting.
  auto run = [&](float frameSeconds, float seconds) {
    for (float t = 0; t < seconds; t += frameSeconds) scale.FrameTook(frameSeconds);
  };
  // This is 14 frames, about 0.47 s, just short of the first judgement. The next run passes the
  // half second and brings a single step of 0.1.
  run(1.0f / 30.0f, 0.45f);
  EXPECT_FLOAT_EQ(scale.Scale(), 1.0f) << "judged only after half a second";
  run(1.0f / 30.0f, 0.1f);
  EXPECT_FLOAT_EQ(scale.Scale(), 0.9f);
  // Four more steps reach the floor of 0.5. Ten seconds allow many more than that, so the scale
  // must also stay there.
  run(1.0f / 30.0f, 10);
  EXPECT_FLOAT_EQ(scale.Scale(), 0.5f);
  run(1.0f / 60.0f, 5);
  EXPECT_FLOAT_EQ(scale.Scale(), 0.5f) << "on target: kept";
  // At a step each half second, 1.1 s allows about two steps up from 0.5. The bounds leave the
  // size of an upward step open but rule out a jump straight back to full size.
  run(1.0f / 120.0f, 1.1f);
  EXPECT_GT(scale.Scale(), 0.55f);
  EXPECT_LT(scale.Scale(), 0.85f) << "a step at a time";
  run(1.0f / 120.0f, 10);
  EXPECT_FLOAT_EQ(scale.Scale(), 1.0f);

  RenderScale fixed = RenderScale::Fixed(0.8f);
  // Ten seconds of very slow frames, which would push an automatic scale down to its floor.
  for (int i = 0; i < 100; ++i) fixed.FrameTook(0.1f);
  EXPECT_FLOAT_EQ(fixed.Scale(), 0.8f);
}
