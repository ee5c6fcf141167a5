// Content files that once ended the process: nesting deep enough to overflow the stack and
// numbers no double or field can hold. Each must come back as an error naming the file.
#include "engine/content/Content.h"
#include "tests/support/Probes.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;
using testing_support::TempDir;
using testing_support::TestWorld;

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// An object with `levels` of children inside each other, the innermost one `innermost`.
std::string NestedChildren(int levels, const std::string& innermost = R"({"name": "Leaf"})") {
  std::string text;
  for (int i = 0; i < levels; ++i) text += R"({"name": "L)" + std::to_string(i) + R"(", "children": [)";
  text += innermost;
  for (int i = 0; i < levels; ++i) text += "]}";
  return text;
}

class ContentLimitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Write(dir.Path() / "buildlist.json", R"(["ok"])");
    Write(dir.Path() / "scenes/ok.json", R"({"objects": [{"name": "Fine"}]})");
  }
  // Loads `scene` and returns the problems reported.
  ContentErrors Load(const std::string& scene, bool expectLoaded = true) {
    TestWorld w(dir.Path());
    ContentErrors errors;
    w.GetContent().SetErrorSink(&errors);
    EXPECT_EQ(w->LoadSceneNow(scene), expectLoaded) << scene;
    w.GetContent().SetErrorSink(nullptr);
    return errors;
  }
  static bool Mentions(const ContentErrors& errors, const std::string& file, const std::string& text) {
    for (auto& e : errors) {
      if (e.file == file && e.ToString().find(text) != std::string::npos) return true;
    }
    return false;
  }

  TempDir dir;
};

TEST_F(ContentLimitsTest, JsonNestedPastTheLimitIsAnErrorNamingTheFile) {
  Write(dir.Path() / "scenes/deep.json", R"({"objects": [)" + NestedChildren(2000) + "]}");
  Write(dir.Path() / "scenes/deeparray.json", R"({"objects": [], "settings": {"x": )" +
                                                  std::string(100000, '[') + std::string(100000, ']') + "}}");
  for (const char* scene : {"deep", "deeparray"}) {
    ContentErrors errors = Load(scene, false);
    EXPECT_TRUE(Mentions(errors, std::string("scenes/") + scene + ".json", "nested deeper than"))
        << (errors.empty() ? "no error" : errors[0].ToString());
  }
}

// Objects may nest only so deep, counted across prefab copies: a chain of prefabs, each
// shallow on its own, must stop too.
TEST_F(ContentLimitsTest, ObjectsNestedPastTheLimitThroughPrefabsStop) {
  for (int i = 0; i < 12; ++i) {
    std::string next = i + 1 < 12 ? R"({"prefab": "Chain/p)" + std::to_string(i + 1) + R"("})" : R"({"name": "End"})";
    Write(dir.Path() / ("resources/Chain/p" + std::to_string(i) + ".json"), NestedChildren(10, next));
  }
  Write(dir.Path() / "scenes/chain.json", R"({"objects": [{"prefab": "Chain/p0"}]})");
  ContentErrors errors = Load("chain");
  bool found = false;
  for (auto& e : errors) found = found || e.message.find("objects nested deeper than 64") != std::string::npos;
  EXPECT_TRUE(found) << (errors.empty() ? "no error" : errors[0].ToString());

  // A shallower chain of the same prefabs loads whole.
  Write(dir.Path() / "scenes/short.json", R"({"objects": [{"prefab": "Chain/p9"}]})");
  EXPECT_TRUE(Load("short").empty());
}

TEST_F(ContentLimitsTest, NumbersNoDoubleOrFieldHoldsAreErrors) {
  struct Case {
    const char* scene;
    const char* text;
    const char* says;
  } cases[] = {
      {"overflow", R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})", "number overflow"},
      {"farposition", R"({"objects": [{"name": "A", "position": [1e300, 0, 0]}]})", "float"},
      {"farscale", R"({"objects": [{"name": "A", "scale": -1e300}]})", "float"},
      {"bigfloat",
       R"({"objects": [{"name": "A", "components": [{"type": "LifecycleProbe", "speed": 1e39}]}]})", "float"},
      {"bigint",
       R"({"objects": [{"name": "A", "components": [{"type": "LifecycleProbe", "clicks": 1e30}]}]})",
       "whole number from"},
      {"bigint64",
       R"({"objects": [{"name": "A", "components": [{"type": "LifecycleProbe", "clicks": 9223372036854775808}]}]})",
       "whole number from"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    Write(dir.Path() / (std::string("scenes/") + c.scene + ".json"), c.text);
    ContentErrors errors = Load(c.scene, std::string(c.scene) != "overflow");
    EXPECT_TRUE(Mentions(errors, std::string("scenes/") + c.scene + ".json", c.says))
        << (errors.empty() ? "no error" : errors[0].ToString());
  }
}

// --check-content reads sound recipes too, and a huge number in one is a problem it names
// (it once ended the process, and a recipe it never rendered was "fine").
TEST_F(ContentLimitsTest, CheckContentNamesEveryBrokenFileAndEndsNormally) {
  Write(dir.Path() / "sounds/fine.json", R"({"duration": 0.1, "layers": [{"source": {"type": "sine", "freq": 440}}]})");
  Write(dir.Path() / "sounds/huge.json", R"({"duration": 1e400, "layers": []})");
  Write(dir.Path() / "sounds/typo.json", R"({"duration": 0.1, "layerz": []})");
  Write(dir.Path() / "resources/Deep.json", NestedChildren(3000));
  TempDir data;
  std::string cmd = std::string(PANSELHILL_HEADLESS_EXE) + " --check-content --content " + dir.Path().string() +
                    " --data-dir " + data.Path().string() + " 2>&1";
  auto [status, output] = testing_support::RunCommand(cmd);
  EXPECT_EQ(status, 1) << output;
  EXPECT_NE(output.find("sounds/huge.json"), std::string::npos) << output;
  EXPECT_NE(output.find("number overflow"), std::string::npos) << output;
  EXPECT_NE(output.find("sounds/typo.json"), std::string::npos) << output;
  EXPECT_EQ(output.find("sounds/fine.json"), std::string::npos) << output;
  EXPECT_NE(output.find("resources/Deep.json"), std::string::npos) << output;
}

}  // namespace
