// Reading single characters of a text in scripts (`char TEXT INDEX`) and choosing a target by a
// value worked out at run time (`@Type[Field=(EXPRESSION)]`): a script can type a code it reads.
#include "tests/support/ScriptPlay.h"
#include "tests/support/Probes.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::FixtureContent;
using testing_support::TestWorld;

namespace {

class CharFunctionTest : public ::testing::Test {
 protected:
  // Scripts look up Player and Keeper in this scene, so a failed load is fatal and the test body
  // is skipped.
  void SetUp() override { ASSERT_TRUE(w->LoadSceneNow("first")); }
  testing_support::ScriptResult Run(const std::string& text) {
    return testing_support::PlayScript(w.World(), text, "test.script", 1.0f / 60.0f, 1000);
  }
  TestWorld w{FixtureContent("core")};
};

TEST_F(CharFunctionTest, ReadsOneCharacterAndPicksATargetByAComputedValue) {
  testing_support::ProbeState::Word = "keeper";
  // Indexes count from zero, so 5 is the last letter of "keeper". The same selector stands before
  // and after the set, so its expression must be worked out afresh at each use: first it finds
  // Keeper, then Player.
  auto r = Run(R"(
expect char "1234" 0 == "1" and char "1234" 3 == "4"
expect char "1234" (2) == "3"
expect char Player.label 0 == "p"
expect char ProbeState.Word 5 == "r"
expect @LifecycleProbe[label=(ProbeState.Word)].name == "Keeper"
set ProbeState.Word "player"
expect @LifecycleProbe[label=(ProbeState.Word)].name == "Player"
)");
  EXPECT_EQ(r.exitCode, 0) << r.message;
}

TEST_F(CharFunctionTest, ABadIndexOrANonTextFailsTheRunNamingIt) {
  struct Case {
    const char* line;
    int exitCode;
    const char* says;
  };
  // Exit code 1 marks a line that fails as it runs, 2 a script that does not parse, here for want
  // of a closing bracket. Index 2 is one past the end of "12"; 0.5 must be refused, since cutting
  // it down to 0 would read "1" and pass.
  const Case cases[] = {
      {"expect char \"12\" 2 == \"2\"", 1, "no character 2 in \"12\" (2 long)"},
      {"expect char \"12\" (-1) == \"2\"", 1, "no character -1"},
      {"expect char \"12\" 0.5 == \"1\"", 1, "no character 0.5"},
      {"expect char 12 0 == \"1\"", 1, "12 is not a text"},
      {"expect @LifecycleProbe[label=(ProbeState.Word].name == \"x\"", 2, "expected ) in [ ]"},
      {"expect @LifecycleProbe[label=(\"nobody\")].name == \"x\"", 1, "no object @LifecycleProbe[label=(\"nobody\")]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto r = Run(c.line);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_NE(r.message.find(c.says), std::string::npos) << r.message;
  }
}

}  // namespace
