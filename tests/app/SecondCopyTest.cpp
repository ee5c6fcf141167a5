// Two copies of the game on one data folder would overwrite each other's saves: the second one
// says the game is already running and stops before it touches anything. A run with a folder
// of its own is not affected.
#include "tests/support/ChildProcess.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using testing_support::ChildProcess;
using testing_support::FixtureContent;
using testing_support::TempDir;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Waits until the game `pid` holds the lock of `folder` (it writes its process id there).
bool WaitForLock(const fs::path& folder, pid_t pid) {
  for (int i = 0; i < 600; ++i) {
    if (ReadAll(folder / "panselhill.lock") == std::to_string(pid) + "\n") return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

std::string Headless(const fs::path& data, const std::string& more = "") {
  return std::string(PANSELHILL_HEADLESS_EXE) + " --scene plain --content " + FixtureContent("core").string() +
         " --data-dir " + data.string() + more + " 2>&1";
}

TEST(SecondCopyTest, ASecondCopyOnTheSameDataFolderSaysTheGameIsRunning) {
  TempDir dir;
  const fs::path data = dir.Path() / "data", own = dir.Path() / "own";
  ChildProcess first({PANSELHILL_HEADLESS_EXE, "--scene", "plain", "--content", FixtureContent("core").string(),
                      "--data-dir", data.string(), "--frames", "1000000000"},
                     dir.Path() / "first.txt");
  ASSERT_TRUE(first.Started());
  ASSERT_TRUE(WaitForLock(data, first.Pid())) << ReadAll(dir.Path() / "first.txt");

  auto second = testing_support::RunCommand(Headless(data, " --frames 1"));
  EXPECT_EQ(second.exitStatus, 2) << second.output;
  EXPECT_NE(second.output.find("already running (process " + std::to_string(first.Pid()) + ")"),
            std::string::npos)
      << second.output;
  EXPECT_NE(second.output.find("--data-dir"), std::string::npos) << second.output;

  auto separate = testing_support::RunCommand(Headless(own, " --frames 1"));
  EXPECT_EQ(separate.exitStatus, 0) << separate.output;

  // A copy that was killed leaves the folder free at once.
  first.Kill();
  first.Wait();
  auto after = testing_support::RunCommand(Headless(data, " --frames 1"));
  EXPECT_EQ(after.exitStatus, 0) << after.output;
}

}  // namespace
