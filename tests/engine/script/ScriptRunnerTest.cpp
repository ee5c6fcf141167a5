/*
 * Plays short scripts against a loaded scene and checks the exit code and the message that come
 * back: 0 for a run that passes, 1 for a line that fails as it runs, 2 for a script refused before
 * its first line. Most tests hand their text to PlayScript through one helper, while the frame
 * counts come from stepping a ScriptRunner by hand and the last test starts the headless program
 * as its own process. Scripts played one after another in a test share its world, so a later one
 * meets what an earlier one changed.
 */
#include "engine/script/ScriptRunner.h"
#include "tests/support/ScriptPlay.h"
#include "tests/support/Probes.h"
#include "tests/support/TestWorld.h"

#include "engine/core/DebugDraw.h"
#include "engine/platform/SaveStorage.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace engine;
using testing_support::FixtureContent;
using testing_support::TestWorld;

namespace {

std::string Repeat(const std::string& part, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += part;
  return out;
}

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
  // The values are set before the wait and read after it, so they must last across frames. Half a
  // second is 30 frames of a sixtieth; time is held against 0.49 because summed float steps can
  // end just short of 0.5.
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
  // A missing member, a missing file and a file that is not JSON all read as null, and none of
  // them fails the run.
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
  // The third line is the first to fail, 1.5 against 2. Had the run gone on, the last line would
  // have failed too, under another number.
  auto r = RunScript(w, "frames 2\nexpect Player.label == \"player\"\nexpect Player.speed > 2\nexpect false\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.message.find("test.script:3:"), std::string::npos) << r.message;
  EXPECT_NE(r.message.find("left: 1.5"), std::string::npos) << r.message;
  EXPECT_NE(r.message.find("right: 2"), std::string::npos) << r.message;
}

TEST_F(ScriptRunnerTest, AnUnknownNameIsAnErrorOutsideExists) {
  // Compared with false on purpose: if an unknown name quietly read as false, this line would
  // pass.
  auto r = RunScript(w, "expect Nobody.active == false\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.message.find("Nobody"), std::string::npos);
}

TEST_F(ScriptRunnerTest, UnknownCommandsAndSyntaxErrorsAreFoundBeforeAnythingRuns) {
  struct Case {
    std::string script;
    const char* line;
  } cases[] = {
      {"wait 1\njump high\n", "test.script:2:"},
      {"expect (1 == 1\n", "test.script:1:"},
      {"wait soon\n", "test.script:1:"},
      {"\n\nexpect 1 ==\n", "test.script:3:"},
      {"set Player.label\n", "test.script:1:"},
      // Numbers no count of frames can hold: refused, not converted out of range.
      {"wait inf\n", "test.script:1:"},
      {"wait nan\n", "test.script:1:"},
      {"wait 1e400\n", "test.script:1:"},
      {"wait 1e12\n", "test.script:1:"},
      {"wait -1\n", "test.script:1:"},
      {"frames 3e9\n", "test.script:1:"},
      {"frames 1.5\n", "test.script:1:"},
      {"frames 99999999999999999999\n", "test.script:1:"},
      // Nesting the parser would recurse on without end.
      {"expect " + std::string(5000, '(') + "1" + std::string(5000, ')') + "\n", "test.script:1:"},
      {"expect " + Repeat("not ", 5000) + "true\n", "test.script:1:"},
      {"expect char char char " + Repeat("char ", 5000) + "\"1\" 0\n", "test.script:1:"},
      {"frames 1\ndebuglines maybe\n", "test.script:2:"},
  };
  for (auto& c : cases) {
    auto r = RunScript(w, c.script);
    // The nested scripts are over ten thousand characters long, so only the first 40 are printed
    // on a failure.
    EXPECT_EQ(r.exitCode, 2) << c.script.substr(0, 40);
    EXPECT_NE(r.message.find(c.line), std::string::npos) << r.message;
  }
}

TEST_F(ScriptRunnerTest, DebugLinesSwitchOnAndOff) {
  // The switch outlives the script that set it, which is why it can be read here after the run.
  // The second script leaves it off again.
  ASSERT_EQ(RunScript(w, "debuglines on\n").exitCode, 0);
  EXPECT_TRUE(DebugDraw::Enabled());
  ASSERT_EQ(RunScript(w, "debuglines off\n").exitCode, 0);
  EXPECT_FALSE(DebugDraw::Enabled());
}

TEST_F(ScriptRunnerTest, LoadSwitchesScenesBeforeTheNextLine) {
  // No wait follows either load, so the new scene must be in place when the next line is read. A
  // scene can be given by name or by number.
  auto r = RunScript(w, "load second\nexpect scene == \"second\" and exists Newcomer\nload 0\nexpect exists Player\n");
  EXPECT_EQ(r.exitCode, 0) << r.message;
}

// A load the game refuses fails the run where it stands, and the scene stays.
TEST_F(ScriptRunnerTest, ARefusedLoadFailsTheRun) {
  // The last number is 2^64 + 1, which would wrap round to 1 in 64 bits and could pass for a scene
  // number.
  for (const char* load : {"../x", "nosuchscene", "99", "-1", "1e30", "18446744073709551617"}) {
    SCOPED_TRACE(load);
    auto r = RunScript(w, std::string("load ") + load + "\nexpect true\n");
    EXPECT_EQ(r.exitCode, 1) << r.message;
    EXPECT_NE(r.message.find("test.script:1:"), std::string::npos) << r.message;
    EXPECT_EQ(w->ActiveScene().name, "first");
  }
}

// Long waits count their frames in full (once a long wait ran a single frame).
TEST_F(ScriptRunnerTest, WaitsAndFramesCountEveryFrame) {
  // Negative, so it cannot be mistaken for a real count.
  const long long kLong = -1;  // far more frames than are run here
  struct Case {
    const char* line;
    // 0.02f is slightly less than 0.02, so a second divided by it comes to just over 50; simply
    // rounding up would give 51 frames where 50 are expected. Yet 0.001 s, a small part of one
    // frame, must still take a whole one.
    float dt;
    long long frames;
  } cases[] = {
      {"wait 0", 1.0f / 60, 0},       {"wait 0.001", 1.0f / 60, 1}, {"wait 1", 1.0f / 60, 60},
      {"wait 1", 0.02f, 50},          {"frames 7", 1.0f / 60, 7},   {"wait 1e9", 1.0f / 60, kLong},
      {"wait 1e9", 1e-4f, kLong},     {"frames 3000000000", 1.0f / 60, kLong},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ScriptRunner runner;
    ASSERT_TRUE(runner.Load(std::string(c.line) + "\n", "t")) << runner.FailureMessage();
    // Counts the frames asked for without running them (the long ones would take years).
    long long frames = 0;
    while (runner.Advance(w.World(), c.dt) && frames < 1000) ++frames;
    // Advance returns true for each frame the script still needs, so "wait 0" ends on the first
    // call with a count of 0. Long cases stop at the cap of 1000, and reaching it is their pass.
    EXPECT_EQ(frames, c.frames == kLong ? 1000 : c.frames);
  }
}

// The real executable: exit status and the line number on stderr.
TEST(HeadlessExecutableTest, FailingExpectExitsOneAndNamesTheLine) {
  testing_support::TempDir dir;
  std::string script = (dir.Path() / "fail.txt").string();
  // The unnamed stream closes at the end of this statement, so the whole script is on disk before
  // the program opens it.
  std::ofstream(script) << "frames 3\nexpect frame == 3\nexpect Sign.text == \"nobody\"\n";
  // The 2>&1 at the end folds stderr into the captured output, where the failure message is looked
  // for.
  std::string cmd = std::string(PANSELHILL_HEADLESS_EXE) + " --scene plain --content " +
                    FixtureContent("core").string() + " --data-dir " + dir.Path().string() +
                    " --script " + script + " 2>&1";
  auto [status, output] = testing_support::RunCommand(cmd);
  EXPECT_EQ(status, 1) << output;
  EXPECT_NE(output.find("fail.txt:3: expect failed"), std::string::npos) << output;
  EXPECT_NE(output.find("right: \"nobody\""), std::string::npos) << output;
}

}  // namespace
