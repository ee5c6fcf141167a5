#include "game/core/SaveLoadG.h"

#include "engine/core/EventLog.h"
#include "engine/platform/SaveStorage.h"
#include "game/core/VariblesGlobal.h"
#include "tests/engine/platform/PlatformTestSupport.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>

namespace game {
namespace {

namespace fs = std::filesystem;
using engine::test::EventsNamed;
using engine::test::ReadText;
using engine::test::WriteText;
using testing_support::FixtureContent;
using testing_support::TestWorld;

const std::string kFirstLaunchFile =
    R"({"Sensitivity":0.4,"Level":0,"Achievement1":0,"Achievement2":0,"Achievement3":0,"Achievement4":0})";

class SaveLoadGTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VariblesGlobal::ResetToProgramStart();
    fs::create_directories(File().parent_path());
  }
  void TearDown() override { VariblesGlobal::ResetToProgramStart(); }

  fs::path File() const { return w.DataDir() / "saves" / "save.txt.json"; }
  fs::path Aside() const { return w.DataDir() / "saves" / "save.txt.json.bad"; }

  // A SaveLoadG object starting in a scene.
  void StartSaveLoad() {
    w->CreateObject("SaveLoad")->AddComponent<SaveLoadG>();
    w.Run(1);
  }

  void SetProgress(float sensitivity, int level, int a1, int a2, int a3, int a4) {
    VariblesGlobal::Sensitivity = sensitivity;
    VariblesGlobal::Level = level;
    VariblesGlobal::Achievement1 = a1;
    VariblesGlobal::Achievement2 = a2;
    VariblesGlobal::Achievement3 = a3;
    VariblesGlobal::Achievement4 = a4;
  }
  void ExpectProgress(float sensitivity, int level, int a1, int a2, int a3, int a4,
                      const std::string& label) {
    EXPECT_EQ(VariblesGlobal::Sensitivity, sensitivity) << label;
    EXPECT_EQ(VariblesGlobal::Level, level) << label;
    EXPECT_EQ(VariblesGlobal::Achievement1, a1) << label;
    EXPECT_EQ(VariblesGlobal::Achievement2, a2) << label;
    EXPECT_EQ(VariblesGlobal::Achievement3, a3) << label;
    EXPECT_EQ(VariblesGlobal::Achievement4, a4) << label;
  }

  TestWorld w{FixtureContent("gamestate")};
};

TEST_F(SaveLoadGTest, FirstLaunchWritesTheDefaultsByteForByte) {
  ASSERT_FALSE(fs::exists(File()));
  StartSaveLoad();
  EXPECT_EQ(ReadText(File()), kFirstLaunchFile);
  ASSERT_EQ(EventsNamed("save_written").size(), 1u);

  // A later start loads that file and writes it back unchanged.
  StartSaveLoad();
  EXPECT_EQ(ReadText(File()), kFirstLaunchFile);
  ExpectProgress(0.4f, 0, 0, 0, 0, 0, "after reload");
}

TEST_F(SaveLoadGTest, ValuesRoundTripWithShortestFloatText) {
  struct Case {
    float sensitivity;
    const char* text;
  };
  for (Case c : {Case{1.0f, "1"}, Case{0.75f, "0.75"}, Case{0.1f, "0.1"}, Case{2.3f, "2.3"},
                 Case{1e-07f, "1e-07"}, Case{0.123456789f, "0.12345679"}}) {
    SetProgress(c.sensitivity, 2, 1, 0, 1, 1);
    SaveLoadG::SaveData();
    EXPECT_EQ(ReadText(File()), std::string(R"({"Sensitivity":)") + c.text +
                                    R"(,"Level":2,"Achievement1":1,"Achievement2":0,"Achievement3":1,"Achievement4":1})");
    VariblesGlobal::ResetToProgramStart();
    SaveLoadG::LoadData();
    ExpectProgress(c.sensitivity, 2, 1, 0, 1, 1, c.text);
  }
}

TEST_F(SaveLoadGTest, UnknownMembersSurviveInPlaceBeforeTheSix) {
  WriteText(File(), R"({"Extra":[1,{"a":"é"}],"Level":1,"Sensitivity":0.5,"Note":"x",)"
                    R"("Achievement4":1,"Achievement1":1,"Achievement2":0,"Achievement3":0,"Big":1.5e300})");
  StartSaveLoad();
  ExpectProgress(0.5f, 1, 1, 0, 0, 1, "loaded in any order");
  const std::string expected =
      R"({"Extra":[1,{"a":"é"}],"Note":"x","Big":1.5e+300,)"
      R"("Sensitivity":0.5,"Level":1,"Achievement1":1,"Achievement2":0,"Achievement3":0,"Achievement4":1})";
  EXPECT_EQ(ReadText(File()), expected);

  VariblesGlobal::Achievement3 = 1;
  SaveLoadG::SaveData();
  nlohmann::ordered_json saved = nlohmann::ordered_json::parse(ReadText(File()));
  std::vector<std::string> keys;
  for (const auto& [key, value] : saved.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"Extra", "Note", "Big", "Sensitivity", "Level",
                                            "Achievement1", "Achievement2", "Achievement3",
                                            "Achievement4"}));
  EXPECT_EQ(saved["Achievement3"], 1);
}

// A missing member stops the load at that member: what came before is loaded, the rest keeps
// its value, and the file is not rewritten.
TEST_F(SaveLoadGTest, AMissingMemberStopsTheLoadThere) {
  struct Case {
    const char* label;
    const char* file;
    float sensitivity;
    int level, a1;
  };
  const Case cases[] = {
      {"no Level", R"({"Sensitivity":0.7,"Achievement1":1,"Achievement2":1})", 0.7f, 0, 0},
      {"no Achievement2", R"({"Sensitivity":0.7,"Level":2,"Achievement1":1,"Achievement3":1})", 0.7f, 2, 1},
      {"no members", R"({})", 0.4f, 0, 0},
  };
  for (const Case& c : cases) {
    VariblesGlobal::ResetToProgramStart();
    WriteText(File(), c.file);
    engine::EventLog::Clear();
    SaveLoadG::LoadData();
    ExpectProgress(c.sensitivity, c.level, c.a1, 0, 0, 0, c.label);
    EXPECT_EQ(ReadText(File()), c.file) << c.label;
    EXPECT_TRUE(EventsNamed("save_written").empty()) << c.label;

    // The next change is saved as usual.
    SaveLoadG::SaveData();
    auto saved = nlohmann::json::parse(ReadText(File()));
    EXPECT_EQ(saved["Level"], c.level) << c.label;
  }
}

// A member of the wrong type or with an impossible value is skipped (its field keeps the value
// in memory) and every other member still loads: one bad value must not cost the achievements
// after it. The file as it was is kept as ".bad" before the re-save replaces it.
TEST_F(SaveLoadGTest, AnUnusableMemberIsSkippedAndTheOthersLoad) {
  struct Case {
    const char* label;
    const char* sensitivity;
    const char* level;
    float loadedSensitivity;
    int loadedLevel;
  };
  const Case cases[] = {
      {"Level as text", "0.7", R"("3")", 0.7f, 0},
      {"Level past 32 bits", "0.7", "2147483648", 0.7f, 0},
      {"Level far past 64 bits", "0.7", "18446744073709551616", 0.7f, 0},
      {"Level a fraction", "0.7", "1.5", 0.7f, 0},
      {"Level null", "0.7", "null", 0.7f, 0},
      {"Level true", "0.7", "true", 0.7f, 0},
      {"Level an object", "0.7", R"({"n":2})", 0.7f, 0},
      {"Sensitivity as text", R"("0.9")", "2", 0.4f, 2},
      {"Sensitivity zero", "0", "2", 0.4f, 2},
      {"Sensitivity negative", "-0.5", "2", 0.4f, 2},
      {"Sensitivity past a float", "1e39", "2", 0.4f, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    VariblesGlobal::ResetToProgramStart();
    std::filesystem::remove(Aside());
    const std::string text = std::string(R"({"Sensitivity":)") + c.sensitivity + R"(,"Level":)" +
                             c.level + R"(,"Achievement1":1,"Achievement2":0,"Achievement3":0,"Achievement4":1})";
    WriteText(File(), text);
    engine::test::CapturedLog log;
    SaveLoadG::LoadData();
    ExpectProgress(c.loadedSensitivity, c.loadedLevel, 1, 0, 0, 1, c.label);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "skipped"), 1) << log.All();
    EXPECT_EQ(ReadText(Aside()), text) << "a copy is kept before the re-save";
    auto saved = nlohmann::json::parse(ReadText(File()));
    EXPECT_EQ(saved["Level"], c.loadedLevel);
    EXPECT_EQ(saved["Achievement4"], 1);

    // A later save of a file that is whole again keeps no further copy.
    std::filesystem::remove(Aside());
    VariblesGlobal::Achievement3 = 1;
    SaveLoadG::SaveData();
    EXPECT_FALSE(fs::exists(Aside()));
  }
}

// The next save after a load that stopped at a missing member still keeps the copy, so the
// skipped value before it is not lost either.
TEST_F(SaveLoadGTest, ASaveOverAnUnusableMemberKeepsTheFileAsideFirst) {
  const std::string text = R"({"Sensitivity":0.7,"Level":"3","Achievement1":1})";
  WriteText(File(), text);
  SaveLoadG::LoadData();
  EXPECT_EQ(ReadText(File()), text) << "Achievement2 is missing: no re-save";
  VariblesGlobal::Sensitivity = 0.5f;
  SaveLoadG::SaveData();
  EXPECT_EQ(ReadText(Aside()), text);
  EXPECT_EQ(nlohmann::json::parse(ReadText(File()))["Achievement1"], 1);
}

TEST_F(SaveLoadGTest, ADamagedFileIsKeptAsideAndTheNextSaveStartsAFreshOne) {
  const std::string six = R"("Sensitivity":0.7,"Level":1,"Achievement1":1,"Achievement2":0,"Achievement3":0,"Achievement4":1})";
  // A member nested past the limit (once this overflowed the stack at every start), a number no
  // double holds, a file past the size limit.
  const std::string deep = R"({"x":)" + std::string(100000, '[') + std::string(100000, ']') + "," + six;
  const std::string overflow = R"({"x":1e400,)" + six;
  const std::string huge = "{" + six.substr(0, six.size() - 1) + "," + R"("pad":")" +
                           std::string(engine::SaveStorage::kMaxDocumentBytes, 'x') + "\"}";
  const std::string nul = "{" + six + std::string(1, '\0') + "garbage";
  const std::string damaged[] = {R"({"Sensitivity":0.9,"Level":)", "[0.9, 2]", "\"text\"", "not json",
                                 deep, overflow, huge, nul};
  for (const std::string& damaged : damaged) {
    SCOPED_TRACE(damaged.substr(0, 40));
    VariblesGlobal::ResetToProgramStart();
    WriteText(Aside(), "an older damaged file");
    WriteText(File(), damaged);
    engine::EventLog::Clear();
    StartSaveLoad();
    ExpectProgress(0.4f, 0, 0, 0, 0, 0, "nothing loaded");
    EXPECT_EQ(ReadText(Aside()), damaged);
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_TRUE(EventsNamed("save_written").empty());

    VariblesGlobal::Level = 1;  // the car escape, say
    SaveLoadG::SaveData();
    EXPECT_EQ(nlohmann::json::parse(ReadText(File()))["Level"], 1);
    EXPECT_EQ(ReadText(Aside()), damaged);
  }

  // A save meeting a file damaged behind the game's back does not get stuck on it either.
  WriteText(File(), "{broken");
  SaveLoadG::SaveData();
  EXPECT_EQ(ReadText(Aside()), "{broken");
  EXPECT_EQ(nlohmann::json::parse(ReadText(File()))["Level"], 1);
}

// Where the damaged file cannot be moved aside (a read-only folder, say), it is not written over
// either, and the log does not claim it was kept.
TEST_F(SaveLoadGTest, ADamagedFileThatCannotBeMovedAsideIsLeftAsItIs) {
  fs::create_directories(Aside() / "inside");  // the rename to .bad fails, even for root
  WriteText(File(), "{broken");
  engine::test::CapturedLog log;
  StartSaveLoad();
  VariblesGlobal::Level = 1;
  SaveLoadG::SaveData();
  EXPECT_EQ(ReadText(File()), "{broken");
  EXPECT_EQ(VariblesGlobal::Level, 1) << "kept in memory";
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "kept as"), 0) << log.All();
  EXPECT_GE(log.Count(engine::LogLevel::Warning, "left as it is"), 1) << log.All();
}

// A file that cannot be read may hold progress this run knows nothing of: never written over.
TEST_F(SaveLoadGTest, AFileThatCannotBeReadIsNeverWrittenOver) {
  ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0);
  VariblesGlobal::Level = 1;
  StartSaveLoad();
  SaveLoadG::SaveData();
  EXPECT_TRUE(fs::is_fifo(File()));
  EXPECT_TRUE(EventsNamed("save_written").empty());
}

TEST_F(SaveLoadGTest, AnEmptyFileLoadsNothingAndIsOverwrittenByTheNextSave) {
  WriteText(File(), "");
  VariblesGlobal::Sensitivity = 0.6f;
  StartSaveLoad();
  EXPECT_EQ(VariblesGlobal::Sensitivity, 0.6f);
  EXPECT_EQ(ReadText(File()), "");
  EXPECT_FALSE(fs::exists(Aside()));
  VariblesGlobal::Sensitivity = 0.4f;
  SaveLoadG::SaveData();
  EXPECT_EQ(ReadText(File()), kFirstLaunchFile);
}

TEST_F(SaveLoadGTest, ProgressIsNeverLowered) {
  // Memory ahead of the file (an earlier write failed): loading must not take progress back,
  // while the sensitivity, a setting, follows the file; the re-save writes what was missed.
  SetProgress(0.4f, 2, 1, 0, 1, 0);
  WriteText(File(), R"({"Sensitivity":0.8,"Level":1,"Achievement1":0,"Achievement2":1,"Achievement3":0,"Achievement4":0})");
  StartSaveLoad();
  ExpectProgress(0.8f, 2, 1, 1, 1, 0, "merged");
  EXPECT_EQ(ReadText(File()),
            R"({"Sensitivity":0.8,"Level":2,"Achievement1":1,"Achievement2":1,"Achievement3":1,"Achievement4":0})");

  // Repeated starts and saves keep it.
  StartSaveLoad();
  SaveLoadG::SaveData();
  ExpectProgress(0.8f, 2, 1, 1, 1, 0, "again");
}

// Why the load keeps the larger value: the car escape's save fails (the disk is full), the
// ending scene's SaveLoadG then loads the older file; the escape must survive and be written.
TEST_F(SaveLoadGTest, AnEscapeWhoseSaveFailedIsWrittenByTheNextLoad) {
  StartSaveLoad();
  ASSERT_EQ(ReadText(File()), kFirstLaunchFile);
  VariblesGlobal::Level = 1;
  VariblesGlobal::Achievement1 = 1;
  {
    engine::test::ScopedFileSizeLimit full(1);
    SaveLoadG::SaveData();
  }
  ASSERT_EQ(ReadText(File()), kFirstLaunchFile) << "the save failed";
  StartSaveLoad();
  ExpectProgress(0.4f, 1, 1, 0, 0, 0, "after the next scene's load");
  EXPECT_EQ(nlohmann::json::parse(ReadText(File()))["Achievement1"], 1);
}

TEST_F(SaveLoadGTest, WithoutStorageTheValuesStayInMemory) {
  WriteText(w.DataDir() / "blocker", "a file where the saves folder would go");
  engine::OpenSaves(w.DataDir() / "blocker");
  SetProgress(0.5f, 1, 1, 0, 0, 0);
  SaveLoadG::SaveData();
  SaveLoadG::LoadData();
  ExpectProgress(0.5f, 1, 1, 0, 0, 0, "kept");
  engine::OpenSaves(w.DataDir());
}

}  // namespace
}  // namespace game
