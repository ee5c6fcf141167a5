// Plays every scenario script in tests/scenarios/ on the game's real content with the headless
// executable, as a player would: the run must end with status 0 (every expect held).
//
// A script names its start in its first lines:
//   # scene: level1
//   # seed: 7            (optional, default 1)
//   # dt: 0.0166667      (optional)
//   # args: --offline    (optional: more options for the run)
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

namespace {

namespace fs = std::filesystem;

struct Scenario {
  std::string name;
  fs::path file;
};

void PrintTo(const Scenario& s, std::ostream* out) { *out << s.file.filename().string(); }

std::vector<Scenario> FindScenarios() {
  std::vector<Scenario> out;
  fs::path dir = testing_support::SourceDir() / "tests" / "scenarios";
  for (auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() != ".script") continue;
    out.push_back({entry.path().stem().string(), entry.path()});
  }
  std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.name < b.name; });
  return out;
}

std::string Header(const fs::path& file, const std::string& key, const std::string& fallback) {
  std::ifstream in(file);
  std::string line;
  std::regex pattern("^#\\s*" + key + ":\\s*(\\S+)");
  for (int i = 0; i < 10 && std::getline(in, line); ++i) {
    std::smatch m;
    if (std::regex_search(line, m, pattern)) return m[1];
  }
  return fallback;
}

// The rest of the line after "# KEY:", or "".
std::string HeaderLine(const fs::path& file, const std::string& key) {
  std::ifstream in(file);
  std::string line;
  std::regex pattern("^#\\s*" + key + ":\\s*(.*\\S)\\s*$");
  for (int i = 0; i < 10 && std::getline(in, line); ++i) {
    std::smatch m;
    if (std::regex_search(line, m, pattern)) return m[1];
  }
  return "";
}

class ScenarioTest : public ::testing::TestWithParam<Scenario> {};

TEST_P(ScenarioTest, PlaysThrough) {
  const Scenario& s = GetParam();
  std::string scene = Header(s.file, "scene", "");
  ASSERT_FALSE(scene.empty()) << s.file << " has no \"# scene:\" line";
  testing_support::TempDir data;
  std::string log = (data.Path() / "events.jsonl").string();
  std::string cmd = std::string(PANSELHILL_HEADLESS_EXE) + " --scene " + scene + " --seed " +
                    Header(s.file, "seed", "1") + " --dt " + Header(s.file, "dt", "0.0166667") +
                    " --content " + testing_support::GameContent().string() + " --data-dir " +
                    data.Path().string() + " --log " + log + " --script " + s.file.string() + " " +
                    HeaderLine(s.file, "args") + " 2>&1";
  auto [status, output] = testing_support::RunCommand(cmd);
  EXPECT_EQ(status, 0) << cmd << "\n" << output;
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScenarioTest, ::testing::ValuesIn(FindScenarios()),
                         [](const ::testing::TestParamInfo<Scenario>& info) {
                           std::string n = info.param.name;
                           for (char& c : n) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return n;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ScenarioTest);

}  // namespace
