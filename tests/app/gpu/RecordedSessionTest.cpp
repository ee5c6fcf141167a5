// A minute of play in the desktop game, recorded and replayed. The game runs in its window on
// an X server of the test's own; a pilot plays it with real X events (keys held to walk, drags
// to look, clicks to use things): looks round, takes the green key, opens the bedroom door,
// waits upstairs until grandma's round has taken her away, opens the storeroom door, types the
// first two digits of the door code and walks up to grandma, who sees him, chases him and
// knocks him down (in the classic mode, where she catches). The recording must then replay to the same end, headless and in a window of
// another shape: the same event log entry for entry and frame for frame, the same saved data,
// the same state in the recording's last lines, and grandma's catch at the very frame it came.
#include "app/Application.h"
#include "app/DesktopRun.h"
#include "engine/core/EventLog.h"
#include "engine/render/sdl/Window.h"
#include "game/adversaries/HumanMa.h"
#include "game/core/VariblesGlobal.h"
#include "game/fixtures/CODE.h"
#include "game/fixtures/DoorBase.h"
#include "tests/app/gpu/Pilot.h"
#include "tests/app/gpu/SyntheticX.h"
#include "tests/engine/render/gpu/GpuTestSupport.h"
#include "tests/support/TestWorld.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using game::VariblesGlobal;
using testing_support::TempDir;

constexpr int kWindowWidth = 960;
constexpr int kWindowHeight = 540;

std::vector<std::string> Lines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

std::string Text(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// What the session ended with, read from its world.
struct EndState {
  std::string scene, held, code, typed;
  int deaths = 0;
  engine::Vec3 position{0};
};

class RecordedSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(gpu_test::DesktopExecutable())) GTEST_SKIP() << "build the panselhill target first";
    display = std::make_unique<x_test::PrivateDisplay>(1280, 800);
    if (!display->Ok()) GTEST_SKIP() << "needs Xvfb: " << display->Problem();
    const char* before = std::getenv("DISPLAY");
    oldDisplay = before ? before : "";
    setenv("DISPLAY", display->Name().c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void TearDown() override {
    SDL_Quit();
    if (oldDisplay.empty()) unsetenv("DISPLAY");
    else setenv("DISPLAY", oldDisplay.c_str(), 1);
  }

  fs::path Executable(const char* name) const { return gpu_test::DesktopExecutable().parent_path() / name; }

  // Runs a replay and returns its exit status; its output goes into `output`.
  int Replay(const std::string& program, const fs::path& recording, const fs::path& data, const fs::path& log,
             const std::string& more, std::string& output) {
    std::string command = "DISPLAY=" + display->Name() + " SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 '" +
                          Executable(program.c_str()).string() + "' --content '" +
                          testing_support::GameContent().string() + "' --script '" + recording.string() +
                          "' --data-dir '" + data.string() + "' --log '" + log.string() + "' " + more + " 2>&1";
    testing_support::CommandResult r = testing_support::RunCommand(command);
    output = command + "\n" + r.output;
    return r.exitStatus;
  }

  std::unique_ptr<x_test::PrivateDisplay> display;
  std::string oldDisplay;
  TempDir temp;
};

engine::GameObject* KeyTyping(engine::World& world, char digit) {
  for (engine::GameObject* o : world.AllObjects()) {
    auto* key = o->GetComponent<game::CODE>();
    if (key && o->ActiveInHierarchy() && key->NameB == std::string(1, digit)) return o;
  }
  return nullptr;
}

bool DoorOpen(engine::World& world, const char* name) {
  engine::GameObject* door = world.FindIncludingInactive(name);
  auto* d = door ? door->GetComponentInChildren<game::DoorBase>() : nullptr;
  return d && d->Open;
}

TEST_F(RecordedSessionTest, AMinuteInTheHouseReplaysFrameForFrameHeadlessAndInAWindowOfAnotherShape) {
  const fs::path recording = temp.Path() / "session.rec";
  const fs::path sessionData = temp.Path() / "session-data";
  const fs::path sessionLog = temp.Path() / "session.jsonl";

  app::Options options;
  options.scene = "level1";
  options.seed = 7;  // the green key lies in the bedroom
  options.contentDir = testing_support::GameContent().string();
  options.dataDir = sessionData.string();
  options.record = recording.string();
  options.log = sessionLog.string();
  options.width = kWindowWidth;
  options.height = kWindowHeight;

  EndState end;
  long long catchFrame = -1, chaseFrame = -1;
  bool tookKey = false;
  size_t typed = 0;
  {
    app::Application application(options);
    ASSERT_TRUE(application.Init());
    app::DesktopRun run(application, options);
    ASSERT_FALSE(run.Open().has_value());
    engine::World& world = application.GetWorld();
    x_test::SyntheticInput input(display->Name());
    ASSERT_TRUE(input.Ok()) << input.Problem();
    input.Target(run.GetWindow().Handle());
    ASSERT_TRUE(input.Ok()) << input.Problem();

    const std::string code = VariblesGlobal::CODEnumberGenerate;
    ASSERT_EQ(code.size(), 4u);
    auto find = [&world](const char* name) { return [&world, name] { return world.FindIncludingInactive(name); }; };
    x_test::Pilot pilot(world, input, kWindowWidth, kWindowHeight);
    pilot.Look(-50, -15);
    pilot.Look(50, 15);
    pilot.Use("the green key", find("gm_KeyGreen"), [] { return VariblesGlobal::SelectObject == "KeyGreen"; });
    pilot.Walk("Doorway_Bedroom_Landing", 1.3f);
    pilot.Use("the bedroom door", find("DoorBedroom"), [&world] { return DoorOpen(world, "DoorBedroom"); });
    // Down the stairs only while grandma's round has taken her to the east end of the house,
    // far from the living room and the storeroom (after a catch, wait for that again).
    engine::GameObject* grandma = world.FindIncludingInactive("GrandMA");
    ASSERT_NE(grandma, nullptr);
    pilot.Until("grandma is at the east end", [grandma] { return grandma->transform.Position().x > -80.0f; }, 120.0f,
                true);
    pilot.Walk("Doorway_LivingRoom_Storeroom", 1.3f);
    pilot.Use("the storeroom door", find("DoorStoreroom"), [&world] { return DoorOpen(world, "DoorStoreroom"); });
    pilot.Walk("KeypadSpot", 0.7f);
    for (size_t i = 0; i < 2; ++i) {
      pilot.Use("the keypad's " + std::string(1, code[i]), [&world, &code, i] { return KeyTyping(world, code[i]); },
                [i] { return VariblesGlobal::CODEnumber.size() > i; });
    }
    // However often she caught him on the way, once more now; done when he is awake again.
    int deathsBefore = -1;
    pilot.Until("the chase begins", [&deathsBefore] { return (deathsBefore = VariblesGlobal::Death), true; });
    pilot.Chase("GrandMA", [&deathsBefore] {
      return VariblesGlobal::Death > deathsBefore && VariblesGlobal::PlayerHide == 0;
    });

    auto started = std::chrono::steady_clock::now();
    auto* ma = grandma->GetComponent<game::HumanMa>();
    while (run.Frame()) {
      tookKey = tookKey || VariblesGlobal::SelectObject == "KeyGreen";
      typed = std::max(typed, VariblesGlobal::CODEnumber.size());
      if (chaseFrame < 0 && VariblesGlobal::MaSee == 1) chaseFrame = world.time.frameCount();
      if (catchFrame < 0 && ma->State == game::HumanMa::kAttack) catchFrame = world.time.frameCount();
      if (!pilot.Tick()) break;
      if (std::chrono::steady_clock::now() - started > std::chrono::minutes(6)) break;
    }
    std::string journal;
    for (const std::string& line : pilot.Journal()) journal += "  " + line + "\n";
    ASSERT_EQ(pilot.Failure(), "") << journal;
    ASSERT_LT(std::chrono::steady_clock::now() - started, std::chrono::minutes(6)) << "the session took too long\n" << journal;

    // The player closes the window.
    input.CloseWindow();
    for (int i = 0; i < 100 && run.Frame(); ++i) {
    }
    EXPECT_EQ(run.Close(), 0);
    end.scene = world.ActiveScene().name;
    end.held = VariblesGlobal::SelectObject;
    end.code = VariblesGlobal::CODEnumberGenerate;
    end.typed = VariblesGlobal::CODEnumber;
    end.deaths = VariblesGlobal::Death;
    end.position = world.FindWithTag("Player")->transform.Position();
    std::cout << "the session, as the pilot played it:\n" << journal << "grandma chased him from frame " << chaseFrame
              << " and caught him at frame " << catchFrame << " of " << world.time.frameCount() << "\n";
  }

  // It did what a minute of play should hold.
  EXPECT_TRUE(tookKey);
  EXPECT_GE(typed, 2u);
  EXPECT_GE(end.deaths, 1);
  EXPECT_EQ(end.scene, "level1");
  ASSERT_GT(chaseFrame, 0) << "grandma never saw him";
  ASSERT_GT(catchFrame, chaseFrame);

  // The recording ends with the state the session ended in.
  std::vector<std::string> lines = Lines(recording);
  ASSERT_GT(lines.size(), 100u);
  auto has = [&lines](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
  EXPECT_TRUE(has("expect VariblesGlobal.Death == " + std::to_string(end.deaths)));
  EXPECT_TRUE(has("expect VariblesGlobal.CODEnumberGenerate == \"" + end.code + "\""));
  EXPECT_TRUE(has("expect VariblesGlobal.SelectObject == \"" + end.held + "\""));
  EXPECT_TRUE(has("expect scene == \"level1\""));
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("pointer down 0 ", 0) == 0; }));
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l == "key W down"; }));

  // The catch, checked in the replay at its own frame: not caught the frame before, caught then.
  fs::path checked = temp.Path() / "session-with-the-catch.rec";
  {
    std::ofstream out(checked);
    long long frame = 0;
    for (const std::string& line : lines) {
      out << line << "\n";
      if (line.rfind("frame ", 0) != 0) continue;
      ++frame;
      if (frame == catchFrame - 1) out << "expect GrandMA.State != 3\n";
      if (frame == catchFrame) out << "expect GrandMA.State == 3\nexpect VariblesGlobal.Death == 0\n";
    }
  }

  std::string output;
  fs::path headlessData = temp.Path() / "headless-data", headlessLog = temp.Path() / "headless.jsonl";
  ASSERT_EQ(Replay("panselhill-headless", checked, headlessData, headlessLog, "", output), 0) << output;
  fs::path windowData = temp.Path() / "window-data", windowLog = temp.Path() / "window.jsonl";
  ASSERT_EQ(Replay("panselhill", recording, windowData, windowLog, "--size 480x360", output), 0) << output;

  // The same game, entry for entry: every sound, panel, save and scene at the same frame.
  std::string sessionEvents = Text(sessionLog);
  EXPECT_GT(std::count(sessionEvents.begin(), sessionEvents.end(), '\n'), 20);
  EXPECT_EQ(Text(headlessLog), sessionEvents);
  EXPECT_EQ(Text(windowLog), sessionEvents);
  // The same saved data.
  for (const char* file : {"prefs.json", "saves/save.txt.json"}) {
    ASSERT_TRUE(fs::exists(sessionData / file)) << file;
    EXPECT_EQ(Text(headlessData / file), Text(sessionData / file)) << file;
    EXPECT_EQ(Text(windowData / file), Text(sessionData / file)) << file;
  }
}

}  // namespace
