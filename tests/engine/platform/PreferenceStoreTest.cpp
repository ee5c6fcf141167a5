/*
 * Checks the store of named integers kept in prefs.json. Changes go to memory and to the file at
 * once, so many tests open a second store on the same folder to see what really reached the disk.
 * Files from an interrupted write, damaged files and unreadable files are each treated
 * differently: the first are dropped, the second moved to prefs.json.bad, the third left in place.
 * When writing isn't possible, values live on in memory.
 */
#include "engine/platform/PreferenceStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <climits>

#include "tests/engine/platform/PlatformTestSupport.h"

namespace engine {
namespace {

using test::CapturedLog;
using test::EventsNamed;
using test::ReadText;
using test::TempFolder;
using test::WriteText;

class PreferenceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { EventLog::Clear(); }

  std::filesystem::path PrefsFile() const { return folder / "prefs.json"; }
  // Parsing throws on a missing or malformed file, which fails the test that called it.
  nlohmann::json FileJson() const { return nlohmann::json::parse(ReadText(PrefsFile())); }

  TempFolder folder;
  CapturedLog log;
};

TEST_F(PreferenceStoreTest, MissingKeysReadAsTheDefaultAndSetValuesReadBack) {
  PreferenceStore store(folder.Path());
  EXPECT_FALSE(std::filesystem::exists(PrefsFile())) << "opening must not create the file";
  EXPECT_EQ(store.GetInt("lock"), 0);
  EXPECT_EQ(store.GetInt("lock", 7), 7);
  EXPECT_FALSE(store.HasKey("lock"));

  store.SetInt("lock", 300);
  store.SetInt("Open_Door", 3);
  // Both ends of the int range must survive unchanged.
  store.SetInt("low", INT_MIN);
  store.SetInt("high", INT_MAX);
  store.SetInt("lock", 200);  // overwrite
  EXPECT_EQ(store.GetInt("lock", 7), 200);
  EXPECT_EQ(store.GetInt("Open_Door"), 3);
  EXPECT_EQ(store.GetInt("low"), INT_MIN);
  EXPECT_EQ(store.GetInt("high"), INT_MAX);
  EXPECT_TRUE(store.HasKey("lock"));
  EXPECT_FALSE(store.HasKey("Lock")) << "keys are case-sensitive";
}

TEST_F(PreferenceStoreTest, EveryChangeIsOnDiskAndSurvivesAReopen) {
  {
    PreferenceStore store(folder.Path());
    store.SetInt("AXE", 2);
    store.SetInt("actionbochka", 1);
    store.SetInt("lock", 100);
    // The file is read while the store is still open, so the values can't have been written by its
    // destructor. Key order doesn't matter in the comparison.
    EXPECT_EQ(FileJson(), (nlohmann::json{{"AXE", 2}, {"actionbochka", 1}, {"lock", 100}}));
    store.DeleteKey("lock");
    EXPECT_EQ(FileJson(), (nlohmann::json{{"AXE", 2}, {"actionbochka", 1}}));
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "prefs.json.tmp"));

  PreferenceStore reopened(folder.Path());
  EXPECT_EQ(reopened.GetInt("AXE"), 2);
  EXPECT_EQ(reopened.GetInt("actionbochka"), 1);
  EXPECT_FALSE(reopened.HasKey("lock"));

  reopened.DeleteAll();
  EXPECT_TRUE(reopened.Values().empty());
  // Clearing leaves a file with an empty object, not a missing file.
  EXPECT_EQ(FileJson(), nlohmann::json::object());
  EXPECT_TRUE(PreferenceStore(folder.Path()).Values().empty());
}

TEST_F(PreferenceStoreTest, CreatesAMissingDataFolderOnTheFirstWrite) {
  // Two levels are missing, so the parent has to be created as well.
  std::filesystem::path nested = folder / "a/b";
  PreferenceStore store(nested);
  store.SetInt("map", 1);
  EXPECT_EQ(PreferenceStore(nested).GetInt("map"), 1);
}

TEST_F(PreferenceStoreTest, RecordsEveryChangeInTheEventLog) {
  PreferenceStore store(folder.Path());
  store.SetInt("Screwdriver", 2);
  store.DeleteKey("Screwdriver");
  // The store is already empty here, yet clearing it still records its event, and it adds no
  // further pref_deleted.
  store.DeleteAll();

  auto written = EventsNamed("pref_written");
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0].fields, (nlohmann::json{{"key", "Screwdriver"}, {"value", 2}}));
  auto deleted = EventsNamed("pref_deleted");
  ASSERT_EQ(deleted.size(), 1u);
  EXPECT_EQ(deleted[0].fields, (nlohmann::json{{"key", "Screwdriver"}}));
  EXPECT_EQ(EventLog::Count("prefs_cleared"), 1);
}

TEST_F(PreferenceStoreTest, ALeftoverTemporaryFileFromAnInterruptedWriteIsDiscarded) {
  WriteText(PrefsFile(), R"({"lock": 300, "KeyRed": 1})");
  WriteText(folder / "prefs.json.tmp", "{\"lock\": 9");  // cut off mid-write

  // Opening alone removes the leftover, before any write. The main file is whole, so this is an
  // ordinary start: no warning and no copy set aside.
  PreferenceStore store(folder.Path());
  EXPECT_EQ(store.GetInt("lock"), 300);
  EXPECT_EQ(store.GetInt("KeyRed"), 1);
  EXPECT_FALSE(std::filesystem::exists(folder / "prefs.json.tmp"));
  EXPECT_FALSE(std::filesystem::exists(folder / "prefs.json.bad"));
  EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.All();
}

TEST_F(PreferenceStoreTest, ADamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
  // Nesting 5000 levels deep would cost a recursive reader a great deal of stack; the file has to
  // be turned down without a crash.
  const std::string deep = R"({"lock": )" + std::string(5000, '[') + std::string(5000, ']') + "}";
  // Trailing spaces are valid JSON, so size alone condemns this text: it is 11 bytes over the
  // limit.
  const std::string huge = R"({"lock": 1})" + std::string(PreferenceStore::kMaxFileBytes, ' ');
  // One bad value condemns the whole file. 4294967296 is 2^32 and would become 0 if cut to 32
  // bits; -2147483649 is one below INT_MIN. An empty file counts as damaged too, since it holds no
  // object.
  const std::string damaged[] = {
      deep,
      huge,
      R"({"lock": 1e400})",
      "not json",
      "",
      "[1, 2]",
      "42",
      R"({"lock": 1.5})",
      R"({"lock": "300"})",
      R"({"lock": true})",
      R"({"lock": null})",
      R"({"lock": {"nested": 1}})",
      R"({"lock": 4294967296})",
      R"({"lock": -2147483649})",
      R"({"lock": 1} trailing)",
  };
  for (const std::string& text : damaged) {
    SCOPED_TRACE(text.substr(0, 40));
    // Each round needs its own capture; in the fixture's log the warnings would add up over the
    // loop and the count of one would fail.
    CapturedLog warnings;
    WriteText(folder / "prefs.json.bad", "an older damaged file");
    WriteText(PrefsFile(), text);

    PreferenceStore store(folder.Path());
    EXPECT_TRUE(store.Values().empty());
    // The damaged file is moved rather than copied, so the next write starts a new one.
    EXPECT_FALSE(std::filesystem::exists(PrefsFile()));
    EXPECT_EQ(ReadText(folder / "prefs.json.bad"), text) << "the newest damaged file is kept";
    EXPECT_EQ(warnings.Count(LogLevel::Warning, "damaged"), 1) << warnings.All();

    store.SetInt("lock", 100);  // the store works normally afterwards
    EXPECT_EQ(PreferenceStore(folder.Path()).GetInt("lock"), 100);
    std::filesystem::remove(PrefsFile());
  }
}

// A file that cannot be read may still hold the coin balance: it is never written over.
TEST_F(PreferenceStoreTest, AFileThatCannotBeReadIsLeftAloneAndChangesStayInMemory) {
  // A plain blocking open of a FIFO for reading waits until a writer comes, so this test would
  // hang if the store opened it that way.
  ASSERT_EQ(::mkfifo(PrefsFile().c_str(), 0600), 0);  // opens, but is not a file to read
  PreferenceStore store(folder.Path());
  store.SetInt("lock", 300);
  EXPECT_EQ(store.GetInt("lock"), 300);
  // Replacing the file by a rename would have left a regular file here, so the type shows that
  // nothing was written over it.
  EXPECT_TRUE(std::filesystem::is_fifo(PrefsFile()));
  EXPECT_FALSE(std::filesystem::exists(folder / "prefs.json.bad"));
  EXPECT_EQ(log.Count(LogLevel::Error, "left as it is"), 1) << log.All();
}

TEST_F(PreferenceStoreTest, AcceptsEveryIntegerFormJsonAllows) {
  // The range limits are included, and -0 counts as an integer that sets its key.
  WriteText(PrefsFile(), R"({"a": -2147483648, "b": 2147483647, "c": 0, "d": -0})");
  PreferenceStore store(folder.Path());
  EXPECT_EQ(store.GetInt("a"), INT_MIN);
  EXPECT_EQ(store.GetInt("b"), INT_MAX);
  EXPECT_TRUE(store.HasKey("c"));
  EXPECT_TRUE(store.HasKey("d"));
  EXPECT_FALSE(std::filesystem::exists(folder / "prefs.json.bad"));
}

TEST_F(PreferenceStoreTest, AFailedWriteKeepsTheValueInMemoryAndIsRetriedByTheNextChange) {
  // A regular file where the data folder should be: creating the folder fails, even for root.
  std::filesystem::path blocked = folder / "blocked";
  WriteText(blocked, "");
  PreferenceStore store(blocked);
  store.SetInt("lock", 300);
  EXPECT_EQ(store.GetInt("lock"), 300);
  EXPECT_GE(log.Count(LogLevel::Error, "in memory"), 1) << log.All();

  // Once the folder can be made, the next change (even one that changes nothing) writes
  // everything that is still only in memory.
  std::filesystem::remove(blocked);
  store.DeleteKey("not-there");
  // A new store can only know the value from disk, so this proves that the earlier change was
  // written along with the deletion.
  EXPECT_EQ(PreferenceStore(blocked).GetInt("lock"), 300);
}

TEST_F(PreferenceStoreTest, AStoreWithoutAFolderKeepsValuesInMemoryAndWarnsOnce) {
  PreferenceStore store;
  // Two changes, but the warning comes once per store and not once per change.
  store.SetInt("lock", 1);
  store.SetInt("lock", 2);
  EXPECT_EQ(store.GetInt("lock"), 2);
  EXPECT_EQ(log.Count(LogLevel::Warning, "memory only"), 1) << log.All();
}

TEST_F(PreferenceStoreTest, TheProcessWideStoreFollowsTheOpenedFolder) {
  PreferenceStore& shared = Prefs();
  OpenPrefs(folder.Path());
  Prefs().SetInt("lock", 300);
  EXPECT_EQ(PreferenceStore(folder.Path()).GetInt("lock"), 300);

  TempFolder other;
  OpenPrefs(other.Path());
  // Opening another folder changes the contents of the one shared object, so code that holds a
  // reference sees the new values.
  EXPECT_EQ(&Prefs(), &shared) << "references taken earlier stay valid";
  EXPECT_FALSE(shared.HasKey("lock")) << "the other folder's store is empty";
  // Going back reads the first folder's file again, where 300 was written earlier.
  OpenPrefs(folder.Path());
  EXPECT_EQ(shared.GetInt("lock"), 300);
  Prefs() = PreferenceStore();  // do not leave the shared store pointing at a deleted folder
}

}  // namespace
}  // namespace engine
