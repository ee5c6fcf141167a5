#include "tests/support/ScriptPlay.h"
#include "tests/support/Probes.h"
#include "tests/support/TestWorld.h"

#include "engine/platform/SaveStorage.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace engine;
using testing_support::FixtureContent;
using testing_support::TestWorld;

namespace {

testing_support::ScriptResult RunScript(TestWorld& w, const std::string& text) {
  return testing_support::PlayScript(w.World(), text);
}

class ScriptRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(w->LoadSceneNow("first")); }
  TestWorld w{FixtureContent("core")};
};

TEST_F(ScriptRunnerTest, ExpressionsReadObjectsFieldsAndClassFields) {
  testing_support::ProbeState::Counter = 3;
  auto r = RunScript(w, R"(
# comments and blank lines are skipped
expect Player.active and not Hidden.active
expect exists Hidden          # inactive objects exist
expect not exists Nobody
expect Player.label == "player"
expect Player.LifecycleProbe.speed ~= 1.5
expect Player.position.x == 1 and Player.position == Player.position
expect Child.position.x ~= 11
expect ProbeState.Counter == 3 and ProbeState.Word != "bye"
expect count Marker == 1
expect scene == "first"
expect @LifecycleProbe.name == "Player"
expect @LifecycleProbe[label="keeper"].name == "Keeper"
set ProbeState.Counter 9
set Keeper.label "renamed"
set Hidden.active true
wait 0.5
expect ProbeState.Counter == 9 and Keeper.label == "renamed" and Hidden.active
expect time >= 0.49 and frame == 30
)");
  EXPECT_EQ(r.exitCode, 0) << r.message;
}

TEST_F(ScriptRunnerTest, SavedReadsAMemberOfAStoredFile) {
  ASSERT_TRUE(Saves().Write("progress", R"({"Level": 2, "Name": "boat"})"));
  ASSERT_TRUE(Saves().Write("broken", "{not json"));
  auto r = RunScript(w, R"(
expect saved progress Level == 2
expect saved "progress" Name == "boat"
expect saved progress Missing == null
expect saved nothing Level == null
expect saved broken Level == null
)");
  EXPECT_EQ(r.exitCode, 0) << r.message;
}

TEST_F(ScriptRunnerTest, AFailingExpectStopsWithItsLineAndBothSides) {
  auto r = RunScript(w, "frames 2\nexpect Player.label == \"player\"\nexpect Player.speed > 2\nexpect false\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.message.find("test.script:3:"), std::string::npos) << r.message;
  EXPECT_NE(r.message.find("left: 1.5"), std::string::npos) << r.message;
  EXPECT_NE(r.message.find("right: 2"), std::string::npos) << r.message;
}

TEST_F(ScriptRunnerTest, AnUnknownNameIsAnErrorOutsideExists) {
  auto r = RunScript(w, "expect Nobody.active == false\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.message.find("Nobody"), std::string::npos);
}

TEST_F(ScriptRunnerTest, UnknownCommandsAndSyntaxErrorsAreFoundBeforeAnythingRuns) {
  struct Case {
    const char* script;
    const char* line;
  } cases[] = {
      {"wait 1\njump high\n", "test.script:2:"},
      {"expect (1 == 1\n", "test.script:1:"},
      {"wait soon\n", "test.script:1:"},
      {"\n\nexpect 1 ==\n", "test.script:3:"},
      {"set Player.label\n", "test.script:1:"},
  };
  for (auto& c : cases) {
    auto r = RunScript(w, c.script);
    EXPECT_EQ(r.exitCode, 2) << c.script;
    EXPECT_NE(r.message.find(c.line), std::string::npos) << r.message;
  }
}

TEST_F(ScriptRunnerTest, LoadSwitchesScenesBeforeTheNextLine) {
  auto r = RunScript(w, "load second\nexpect scene == \"second\" and exists Newcomer\nload 0\nexpect exists Player\n");
  EXPECT_EQ(r.exitCode, 0) << r.message;
}

// The real executable: exit status and the line number on stderr.
TEST(HeadlessExecutableTest, FailingExpectExitsOneAndNamesTheLine) {
  testing_support::TempDir dir;
  std::string script = (dir.Path() / "fail.txt").string();
  std::ofstream(script) << "frames 3\nexpect frame == 3\nexpect Sign.text == \"nobody\"\n";
  std::string cmd = std::string(PANSELHILL_HEADLESS_EXE) + " --scene plain --content " +
                    FixtureContent("core").string() + " --data-dir " + dir.Path().string() +
                    " --script " + script + " 2>&1";
  auto [status, output] = testing_support::RunCommand(cmd);
  EXPECT_EQ(status, 1) << output;
  EXPECT_NE(output.find("fail.txt:3: expect failed"), std::string::npos) << output;
  EXPECT_NE(output.find("right: \"nobody\""), std::string::npos) << output;
}

}  // namespace
