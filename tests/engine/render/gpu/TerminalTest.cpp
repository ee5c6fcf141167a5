// What the desktop game prints on the terminal at a start: only its own lines. Libraries that
// probe for a sound card (ALSA without one) or a display system (Wayland without
// XDG_RUNTIME_DIR) print diagnostics of their own; the game keeps them off the terminal and
// says in one line of its own what a player needs to know.
#include "tests/engine/render/gpu/GpuTestSupport.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using gpu_test::GpuTest;
using testing_support::FixtureContent;

namespace {

std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The game's own lines: its log ("[info] ...", "[warning] ...") and its messages.
bool OwnLine(const std::string& line) { return line.rfind("[", 0) == 0 || line.rfind("panselhill: ", 0) == 0; }

TEST_F(GpuTest, AStartPrintsOnlyTheGamesOwnLines) {
  std::filesystem::path exe = gpu_test::DesktopExecutable();
  if (!std::filesystem::exists(exe)) GTEST_SKIP() << "build the panselhill target first (" << exe << ")";
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "needs a display";
  std::filesystem::path out = temp.Path() / "out.txt";
  auto run = [&](const std::string& environment) {
    std::string command = "env -u XDG_RUNTIME_DIR " + environment + " ASAN_OPTIONS=detect_leaks=0 '" +
                          exe.string() + "' --content '" + FixtureContent("render").string() +
                          "' --scene fixture --data-dir '" + (temp.Path() / "data").string() +
                          "' --size 320x240 --frames 2 > '" + out.string() + "' 2>&1";
    return std::system(command.c_str());
  };

  // A window, sound through ALSA (no card in a bare machine: only the game's own warning).
  EXPECT_EQ(run("SDL_AUDIODRIVER=alsa"), 0);
  for (const std::string& line : Lines(out)) EXPECT_TRUE(OwnLine(line)) << "not the game's: " << line;

  // No display at all: one line saying so, nothing before it.
  EXPECT_NE(run("-u DISPLAY -u WAYLAND_DISPLAY"), 0);
  std::vector<std::string> lines = Lines(out);
  ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? "" : lines[0]);
  EXPECT_EQ(lines[0].rfind("panselhill: no display", 0), 0u) << lines[0];
}

}  // namespace
