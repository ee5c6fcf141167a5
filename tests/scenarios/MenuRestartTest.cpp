// Menus across restarts of the game: each run is the headless game started afresh on the same
// data folder, playing a script, as a player coming back would.
#include "tests/engine/platform/PlatformTestSupport.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

class MenuRestartTest : public ::testing::Test {
 protected:
  // Starts the game at the main menu on this test's data folder and plays `script`.
  void Run(const std::string& script, const std::string& label) {
    fs::path file = data.Path() / (label + ".script");
    engine::test::WriteText(file, script);
    std::string cmd = std::string(PANSELHILL_HEADLESS_EXE) + " --scene MainMenu --content " +
                      testing_support::GameContent().string() + " --data-dir " + data.Path().string() +
                      " --script " + file.string() + " 2>&1";
    auto [status, output] = testing_support::RunCommand(cmd);
    EXPECT_EQ(status, 0) << label << "\n" << output;
  }
  fs::path SaveFile() const { return data.Path() / "saves" / "save.txt.json"; }

  TempDir data;
};

TEST_F(MenuRestartTest, TheSensitivitySetInTheSettingsIsThereAfterARestart) {
  Run("ui ButtonSettings\n"
      "ui SensPlus\n"
      "ui SensPlus\n"
      "expect VariblesGlobal.Sensitivity ~= 0.5\n",
      "first");
  EXPECT_NE(engine::test::ReadText(SaveFile()).find("\"Sensitivity\":0.5,"), std::string::npos)
      << engine::test::ReadText(SaveFile());
  Run("expect VariblesGlobal.Sensitivity ~= 0.5\n"
      "ui ButtonSettings\n"
      "expect TextSensitivity.text == \"0.5\"\n",
      "second");
}

TEST_F(MenuRestartTest, TheAchievementsPanelShowsTheTwoFlagsOfTheFile) {
  fs::create_directories(SaveFile().parent_path());
  engine::test::WriteText(SaveFile(),
                          R"({"Sensitivity":0.4,"Level":1,"Achievement1":1,"Achievement2":0,"Achievement3":1,"Achievement4":0})");
  Run("ui ButtonAchievements\n"
      "frames 1\n"
      "expect TextAchive1.text == \"Escape by car.\"\n"
      "expect TextAchive3.text == \"Escape by boat.\"\n"
      "expect exists Acheck1\n"
      "expect not exists Acheck2\n"
      "expect exists Acheck3\n"
      "expect not exists Acheck4\n",
      "achievements");
}

}  // namespace
