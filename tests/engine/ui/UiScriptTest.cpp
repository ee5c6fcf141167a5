/*
 * Plays short script texts on the ui fixture's scene and checks the exit code, the message and
 * what the scene's objects recorded. RunScript plays each text on the test's one world, so a
 * second script in a test starts from what the first left behind. In these tests 0 means the
 * script passed, 1 that a step failed while playing and 2 that a command was malformed. The link
 * test stands apart: it needs no world and reads the output of ldd.
 */
#include "tests/support/ScriptPlay.h"
#include "tests/engine/ui/UiTestSupport.h"

#include <memory>

using namespace engine;
using ui_test::UiPointerProbe;
using ui_test::UiWorldTest;

namespace {

// The name passed here becomes the prefix of failure messages, which the check for "ui.script:1:"
// relies on.
testing_support::ScriptResult RunScript(testing_support::TestWorld& w, const std::string& text) {
  return testing_support::PlayScript(w.World(), text, "ui.script", 1.0f / 60.0f, 10000);
}

}  // namespace

class UiScriptTest : public UiWorldTest {};

TEST_F(UiScriptTest, UiClicksAButtonThroughTheEventSystem) {
  // Counter adds up the clicks of both buttons, so it reads 1 after Play and 2 after Pause.
  auto r = RunScript(w, "expect selected == \"\"\nui Play\nexpect Counter.clicks == 1 and selected == \"Play\" and overui\n"
                       "ui Pause\nexpect Counter.clicks == 2\nui \"Fixed Joystick\"\nexpect selected == \"\"\n");
  EXPECT_EQ(r.exitCode, 0) << r.message;
  EXPECT_EQ(Events().SelectedObject(), nullptr);  // the stick is no selectable control
  EXPECT_EQ(Object("TouchField").GetComponent<UiPointerProbe>()->downs, 0);
}

TEST_F(UiScriptTest, UiFailsWithTheReason) {
  struct Case {
    const char* script;
    const char* words;
  } cases[] = {
      {"ui Nobody", "ui: no object Nobody"},
      {"ui HiddenButton", "HiddenButton is inactive"},
      {"ui Locked", "Locked is not interactable"},
      {"ui Under", "Under is covered at (1560, 540) by Overlay"},
      {"ui Counter", "Counter is not an interface element"},
      {"ui Decoration", "Decoration does not take presses"},
  };
  // The cases share one world, so the zero click count after the loop covers all six at once.
  for (const Case& c : cases) {
    auto r = RunScript(w, c.script);
    EXPECT_EQ(r.exitCode, 1) << c.script;
    EXPECT_NE(r.message.find(c.words), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("ui.script:1:"), std::string::npos) << r.message;
  }
  EXPECT_EQ(Clicks(), 0);
  EXPECT_EQ(RunScript(w, "ui").exitCode, 2);
}

TEST_F(UiScriptTest, DragPressesOnTheTouchFieldMovesAndReleases) {
  // The press lands at (960, 540), so the release must come at (1080, 510).
  auto r = RunScript(w, "drag 120 -30\n");
  ASSERT_EQ(r.exitCode, 0) << r.message;
  auto& probe = *Object("TouchField").GetComponent<UiPointerProbe>();
  EXPECT_EQ(probe.downs, 1);
  EXPECT_EQ(probe.ups, 1);
  EXPECT_EQ(probe.downAt, Vec2(960, 540));
  EXPECT_EQ(probe.upAt - probe.downAt, Vec2(120, -30));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(RunScript(w, "drag 10").exitCode, 2);
  EXPECT_EQ(RunScript(w, "drag a b").exitCode, 2);
}

TEST_F(UiScriptTest, ScreenshotNeedsADisplay) {
  auto r = RunScript(w, "screenshot shot.png\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.message.find("screenshots need a window"), std::string::npos) << r.message;
  EXPECT_EQ(RunScript(w, "screenshot").exitCode, 2);
}

TEST(HeadlessExecutable, LinksNoDisplayGpuOrAudioLibrary) {
  std::string command = std::string("ldd '") + PANSELHILL_HEADLESS_EXE + "' 2>&1";
  std::string output = testing_support::RunCommand(command).output;
  // An ldd error text would hold none of the names below and so pass the loop; finding libc first
  // proves there is a list to search.
  ASSERT_NE(output.find("libc.so"), std::string::npos) << "ldd gave no library list:\n" << output;
  for (const char* lib : {"libGL", "libEGL", "libGLX", "libOpenGL", "libSDL2", "libepoxy", "libfontconfig", "libpng"}) {
    EXPECT_EQ(output.find(lib), std::string::npos) << "the headless game links " << lib << ":\n" << output;
  }
}

// A script sets what a control is made of (here the toggle's check mark, hidden while the
// toggle is off): the next press sees it, though nothing moved.
TEST_F(UiScriptTest, SetChangesTheInterfaceAtOnce) {
  // The point is kept because calling Centre again would run Layout, which could hide that set
  // alone had not refreshed the interface.
  const Vec2 stick = Centre("Fixed Joystick");
  ASSERT_EQ(Events().HandlerAt(stick), &Object("Fixed Joystick"));
  auto r = RunScript(w, "set Pause.Toggle.graphic \"Fixed Joystick\"\n");
  ASSERT_EQ(r.exitCode, 0) << r.message;
  EXPECT_NE(Events().HandlerAt(stick), &Object("Fixed Joystick"));
  r = RunScript(w, "set Pause.Toggle.isOn true\n");
  ASSERT_EQ(r.exitCode, 0) << r.message;
  EXPECT_EQ(Events().HandlerAt(stick), &Object("Fixed Joystick"));
}
