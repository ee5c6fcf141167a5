#include "engine/platform/SaveStorage.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/engine/platform/PlatformTestSupport.h"

namespace engine {
namespace {

using test::CapturedLog;
using test::EventsNamed;
using test::ReadText;
using test::TempFolder;
using test::WriteText;

class SaveStorageTest : public ::testing::Test {
 protected:
  void SetUp() override { EventLog::Clear(); }

  std::filesystem::path SaveFile() const { return folder / "saves/save.txt.json"; }

  TempFolder folder;
  CapturedLog log;
};

TEST_F(SaveStorageTest, WriteCreatesTheFolderAndReadGivesBackTheWholeText) {
  SaveStorage saves(folder.Path());
  EXPECT_FALSE(saves.Exists("save.txt"));
  EXPECT_FALSE(saves.Read("save.txt").has_value());

  const std::string progress = R"({"Sensitivity":0.4,"Level":0,"Achievement1":0,)"
                               R"("Achievement2":0,"Achievement3":0,"Achievement4":0})";
  ASSERT_TRUE(saves.Write("save.txt", progress));
  EXPECT_EQ(saves.PathOf("save.txt"), SaveFile());
  EXPECT_EQ(ReadText(SaveFile()), progress);
  EXPECT_TRUE(saves.Exists("save.txt"));
  EXPECT_EQ(saves.Read("save.txt"), progress);
  EXPECT_FALSE(std::filesystem::exists(folder / "saves/save.txt.json.tmp"));

  // A shorter document replaces the whole file, nothing of the old one remains.
  ASSERT_TRUE(saves.Write("save.txt", "{}"));
  EXPECT_EQ(SaveStorage(folder.Path()).Read("save.txt"), "{}");
  EXPECT_TRUE(saves.Commit());

  auto written = EventsNamed("save_written");
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[0].fields, (nlohmann::json{{"root", "save.txt"}}));
}

TEST_F(SaveStorageTest, AnEmptyFileExistsAndReadsAsEmptyText) {
  SaveStorage saves(folder.Path());
  ASSERT_TRUE(saves.Write("save.txt", ""));
  EXPECT_TRUE(saves.Exists("save.txt"));
  EXPECT_EQ(saves.Read("save.txt"), "");
}

TEST_F(SaveStorageTest, ALeftoverTemporaryFileDoesNotHideOrReplaceTheDocument) {
  SaveStorage saves(folder.Path());
  ASSERT_TRUE(saves.Write("save.txt", R"({"Level":2})"));
  WriteText(folder / "saves/save.txt.json.tmp", "{\"Lev");  // a write cut short
  EXPECT_EQ(saves.Read("save.txt"), R"({"Level":2})");
  ASSERT_TRUE(saves.Write("save.txt", R"({"Level":1})"));
  EXPECT_EQ(saves.Read("save.txt"), R"({"Level":1})");
  EXPECT_FALSE(std::filesystem::exists(folder / "saves/save.txt.json.tmp"));
}

TEST_F(SaveStorageTest, MoveAsideKeepsTheDamagedDocumentAndReplacesAnOlderOne) {
  SaveStorage saves(folder.Path());
  EXPECT_FALSE(saves.MoveAside("save.txt")) << "nothing to move";

  ASSERT_TRUE(saves.Write("save.txt", "first damage"));
  ASSERT_TRUE(saves.MoveAside("save.txt"));
  ASSERT_TRUE(saves.Write("save.txt", "second damage"));
  ASSERT_TRUE(saves.MoveAside("save.txt"));

  EXPECT_FALSE(saves.Exists("save.txt"));
  EXPECT_EQ(ReadText(folder / "saves/save.txt.json.bad"), "second damage");
  EXPECT_TRUE(saves.Write("save.txt", "fresh"));
  EXPECT_EQ(saves.Read("save.txt"), "fresh");
}

TEST_F(SaveStorageTest, RootsThatAreNotPlainFileNamesAreRefused) {
  std::filesystem::create_directories(folder / "saves");
  SaveStorage saves(folder.Path());
  const std::vector<std::string> roots = {
      "", ".", "..", "../escape", "a/b", "/etc/passwd", "a\\b", "a\nb", std::string("a\0b", 3)};
  for (const std::string& root : roots) {
    SCOPED_TRACE(root);
    EXPECT_FALSE(saves.Write(root, "x"));
    EXPECT_FALSE(saves.Exists(root));
    EXPECT_FALSE(saves.Read(root).has_value());
    EXPECT_FALSE(saves.MoveAside(root));
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder / "saves"));
  EXPECT_FALSE(std::filesystem::exists(folder / "escape.json"));
  EXPECT_EQ(EventLog::Count("save_written"), 0);
  EXPECT_GE(log.Count(LogLevel::Error, "refused root"), 9) << log.All();
}

TEST_F(SaveStorageTest, AFailedWriteIsLoggedAndLeavesTheOldDocument) {
  SaveStorage saves(folder.Path());
  ASSERT_TRUE(saves.Write("save.txt", "old"));
  EventLog::Clear();
  // A folder where the temporary file has to go makes the write fail, even for root.
  std::filesystem::create_directories(folder / "saves/save.txt.json.tmp/inside");
  EXPECT_FALSE(saves.Write("save.txt", "new"));
  EXPECT_EQ(saves.Read("save.txt"), "old");
  EXPECT_EQ(EventLog::Count("save_written"), 0);
  EXPECT_EQ(log.Count(LogLevel::Error, "cannot create"), 1) << log.All();

  WriteText(folder / "blocked", "");  // a file where the data folder should be
  EXPECT_FALSE(SaveStorage(folder / "blocked").Write("save.txt", "x"));
  EXPECT_EQ(log.Count(LogLevel::Error, "not a folder"), 1) << log.All();
}

TEST_F(SaveStorageTest, StorageWithoutAFolderKeepsNothing) {
  SaveStorage saves;
  EXPECT_FALSE(saves.Write("save.txt", "x"));
  EXPECT_FALSE(saves.Exists("save.txt"));
  EXPECT_FALSE(saves.Read("save.txt").has_value());
  EXPECT_EQ(log.Count(LogLevel::Warning, "no data folder"), 1) << log.All();
}

TEST_F(SaveStorageTest, TheProcessWideStorageFollowsTheOpenedFolder) {
  SaveStorage& shared = Saves();
  OpenSaves(folder.Path());
  ASSERT_TRUE(Saves().Write("save.txt", "{}"));
  EXPECT_EQ(&Saves(), &shared);
  EXPECT_EQ(ReadText(SaveFile()), "{}");
  Saves() = SaveStorage();
}

}  // namespace
}  // namespace engine
