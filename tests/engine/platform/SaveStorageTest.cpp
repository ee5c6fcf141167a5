/*
 * Checks the storage of whole text documents, each kept as a file in the "saves" folder under its
 * root name plus ".json". A write goes to a temporary file that then takes the document's place,
 * so readers find the old text or the new one, and a failed write leaves the old one. The tests
 * look at the folder directly as well as through the storage, to catch leftovers, followed links
 * and files outside it. Damaged text can be kept beside the document as ".bad", by copying or by
 * moving.
 */
#include "engine/platform/SaveStorage.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <thread>

#include "tests/engine/platform/PlatformTestSupport.h"

namespace engine {
namespace {

using test::CapturedLog;
using test::EventsNamed;
using test::ReadText;
using test::TempFolder;
using test::WriteText;

// The text of a read that must have succeeded.
std::string TextOf(const FileRead& read) {
  // ASSERT can't be used in a function that returns a value, so a failed read is reported here and
  // the caller goes on with whatever text there is.
  EXPECT_TRUE(read.Ok()) << read.error;
  return read.text;
}

class SaveStorageTest : public ::testing::Test {
 protected:
  void SetUp() override { EventLog::Clear(); }

  // For the root "save.txt" the name is "save.txt.json": the suffix is added even though the root
  // has one already.
  std::filesystem::path SaveFile() const { return folder / "saves/save.txt.json"; }

  TempFolder folder;
  CapturedLog log;
};

TEST_F(SaveStorageTest, WriteCreatesTheFolderAndReadGivesBackTheWholeText) {
  SaveStorage saves(folder.Path());
  EXPECT_FALSE(saves.Exists("save.txt"));
  // A document that was never written is Missing, which differs from the Unreadable that a refused
  // root gives.
  EXPECT_EQ(saves.Read("save.txt").status, FileRead::Status::Missing);

  const std::string progress = R"({"Sensitivity":0.4,"Level":0,"Achievement1":0,)"
                               R"("Achievement2":0,"Achievement3":0,"Achievement4":0})";
  ASSERT_TRUE(saves.Write("save.txt", progress));
  EXPECT_EQ(saves.PathOf("save.txt"), SaveFile());
  EXPECT_EQ(ReadText(SaveFile()), progress);
  EXPECT_TRUE(saves.Exists("save.txt"));
  EXPECT_EQ(TextOf(saves.Read("save.txt")), progress);
  // Counting the entries catches a leftover under any name, not just an expected one.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "saves"),
                          std::filesystem::directory_iterator()), 1)
      << "no temporary file is left";

  // A shorter document replaces the whole file, nothing of the old one remains.
  ASSERT_TRUE(saves.Write("save.txt", "{}"));
  // A new storage object has to take the text from disk.
  EXPECT_EQ(TextOf(SaveStorage(folder.Path()).Read("save.txt")), "{}");
  EXPECT_TRUE(saves.Commit());

  auto written = EventsNamed("save_written");
  // Two writes give two events; Commit adds none.
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[0].fields, (nlohmann::json{{"root", "save.txt"}}));
}

TEST_F(SaveStorageTest, AnEmptyFileExistsAndReadsAsEmptyText) {
  SaveStorage saves(folder.Path());
  ASSERT_TRUE(saves.Write("save.txt", ""));
  // Empty text is still a document, and must not be mistaken for a missing one.
  EXPECT_TRUE(saves.Exists("save.txt"));
  EXPECT_EQ(TextOf(saves.Read("save.txt")), "");
}

TEST_F(SaveStorageTest, LeftoverTemporaryFilesNeitherHideTheDocumentNorSurviveTheNextWrite) {
  SaveStorage saves(folder.Path());
  ASSERT_TRUE(saves.Write("save.txt", R"({"Level":2})"));
  WriteText(folder / "saves/save.txt.json.tmp", "{\"Lev");  // writes cut short
  WriteText(folder / "saves/save.txt.json.tmp.k3Xq9a", "{\"Le");
  // The clean-up may only take temporary files of the document being written; this one could
  // belong to a write of another document.
  WriteText(folder / "saves/other.json.tmp.k3Xq9a", "another document's");
  EXPECT_EQ(TextOf(saves.Read("save.txt")), R"({"Level":2})");
  ASSERT_TRUE(saves.Write("save.txt", R"({"Level":1})"));
  EXPECT_EQ(TextOf(saves.Read("save.txt")), R"({"Level":1})");
  EXPECT_FALSE(std::filesystem::exists(folder / "saves/save.txt.json.tmp"));
  EXPECT_FALSE(std::filesystem::exists(folder / "saves/save.txt.json.tmp.k3Xq9a"));
  EXPECT_TRUE(std::filesystem::exists(folder / "saves/other.json.tmp.k3Xq9a"));
}

// A link planted where the temporary file used to go is never written through.
TEST_F(SaveStorageTest, AWriteNeverFollowsALinkPlantedBesideTheDocument) {
  SaveStorage saves(folder.Path());
  ASSERT_TRUE(saves.Write("save.txt", "{}"));
  WriteText(folder / "victim", "keep me");
  std::filesystem::create_symlink(folder / "victim", folder / "saves/save.txt.json.tmp");
  ASSERT_TRUE(saves.Write("save.txt", R"({"Level":1})"));
  EXPECT_EQ(ReadText(folder / "victim"), "keep me");
  EXPECT_EQ(TextOf(saves.Read("save.txt")), R"({"Level":1})");
  // If the link had served as the temporary file, the rename would have made the document itself a
  // link.
  EXPECT_FALSE(std::filesystem::is_symlink(folder / "saves/save.txt.json"));
}

// Two writers of one document (two copies of the game, say) each use a temporary file of their
// own, so a reader only ever sees one whole document or the other.
TEST_F(SaveStorageTest, ConcurrentWritersNeverLeaveAReaderHalfADocument) {
  SaveStorage saves(folder.Path());
  ASSERT_TRUE(saves.Write("save.txt", "{}"));
  const std::filesystem::path file = SaveFile();
  // The padding varies between 40 and 739 characters: the first documents of writers 1 and 2 have
  // 141 and 242. If files were overwritten in place, a shorter text could leave the tail of a
  // longer one behind, which is no longer valid JSON.
  auto writer = [&](int id) {
    for (int i = 0; i < 150; ++i) {
      nlohmann::json doc = {{"writer", id}, {"pad", std::string(size_t(40 + (i * 37 + id * 101) % 700), 'x')}};
      // The function returns an error text, so an empty string means success.
      EXPECT_EQ(WriteFileAtomically(file, doc.dump()), "");
    }
  };
  std::atomic<bool> done{false};
  // Only the reader thread touches these counters until it is joined, so they need not be atomic;
  // the stop flag is shared while both threads run and must be.
  int reads = 0, broken = 0;
  std::thread reader([&] {
    while (!done) {
      FileRead read = ReadSmallFile(file, SaveStorage::kMaxDocumentBytes);
      // A failed read isn't counted as broken. The check that reads is above zero keeps the test
      // from passing without having read anything.
      if (!read.Ok()) continue;
      ++reads;
      broken += nlohmann::json::accept(read.text) ? 0 : 1;
    }
  });
  std::thread a(writer, 1), b(writer, 2);
  a.join();
  b.join();
  // The flag is set only after both writers have finished, so the reader keeps reading for as long
  // as they write; joining it first would wait forever.
  done = true;
  reader.join();
  EXPECT_GT(reads, 0);
  EXPECT_EQ(broken, 0) << "of " << reads << " reads";
}

TEST_F(SaveStorageTest, ADocumentPastTheSizeLimitIsNotRead) {
  SaveStorage saves(folder.Path());
  ASSERT_TRUE(saves.Write("save.txt", std::string(SaveStorage::kMaxDocumentBytes, ' ')));
  EXPECT_TRUE(saves.Read("save.txt").Ok()) << "at the limit";
  // Writing doesn't enforce the limit, reading does: one byte more is stored but refused, and no
  // partial text is handed out.
  ASSERT_TRUE(saves.Write("save.txt", std::string(SaveStorage::kMaxDocumentBytes + 1, ' ')));
  FileRead read = saves.Read("save.txt");
  EXPECT_EQ(read.status, FileRead::Status::TooLarge);
  EXPECT_TRUE(read.text.empty());
}

TEST_F(SaveStorageTest, KeepCopyAsideWritesTheBadCopyAndLeavesTheDocument) {
  SaveStorage saves(folder.Path());
  ASSERT_TRUE(saves.Write("save.txt", R"({"Level":"3"})"));
  WriteText(folder / "saves/save.txt.json.bad", "older");
  ASSERT_TRUE(saves.KeepCopyAside("save.txt", R"({"Level":"3"})"));
  EXPECT_EQ(ReadText(folder / "saves/save.txt.json.bad"), R"({"Level":"3"})");
  // Unlike MoveAside, this leaves the document in place and readable.
  EXPECT_EQ(TextOf(saves.Read("save.txt")), R"({"Level":"3"})");
}

TEST_F(SaveStorageTest, MoveAsideKeepsTheDamagedDocumentAndReplacesAnOlderOne) {
  SaveStorage saves(folder.Path());
  EXPECT_FALSE(saves.MoveAside("save.txt")) << "nothing to move";

  ASSERT_TRUE(saves.Write("save.txt", "first damage"));
  ASSERT_TRUE(saves.MoveAside("save.txt"));
  ASSERT_TRUE(saves.Write("save.txt", "second damage"));
  // A ".bad" file from the first round is already there, and the newer damage must replace it.
  ASSERT_TRUE(saves.MoveAside("save.txt"));

  EXPECT_FALSE(saves.Exists("save.txt"));
  EXPECT_EQ(ReadText(folder / "saves/save.txt.json.bad"), "second damage");
  EXPECT_TRUE(saves.Write("save.txt", "fresh"));
  EXPECT_EQ(TextOf(saves.Read("save.txt")), "fresh");
}

TEST_F(SaveStorageTest, RootsThatAreNotPlainFileNamesAreRefused) {
  // The folder is made beforehand because is_empty throws on a path that doesn't exist, and
  // refused roots don't create it.
  std::filesystem::create_directories(folder / "saves");
  SaveStorage saves(folder.Path());
  // The last root needs its length given: built from the literal alone it would end at the zero
  // byte and become the valid name "a".
  const std::vector<std::string> roots = {
      "", ".", "..", "../escape", "a/b", "/etc/passwd", "a\\b", "a\nb", std::string("a\0b", 3)};
  for (const std::string& root : roots) {
    SCOPED_TRACE(root);
    EXPECT_FALSE(saves.Write(root, "x"));
    EXPECT_FALSE(saves.Exists(root));
    EXPECT_EQ(saves.Read(root).status, FileRead::Status::Unreadable);
    EXPECT_FALSE(saves.MoveAside(root));
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder / "saves"));
  // This is where "../escape" would land if it were joined to the saves folder.
  EXPECT_FALSE(std::filesystem::exists(folder / "escape.json"));
  EXPECT_EQ(EventLog::Count("save_written"), 0);
  // At least one error for each of the nine roots.
  EXPECT_GE(log.Count(LogLevel::Error, "refused root"), 9) << log.All();
}

TEST_F(SaveStorageTest, AFailedWriteIsLoggedAndLeavesTheOldDocument) {
  SaveStorage saves(folder.Path());
  ASSERT_TRUE(saves.Write("save.txt", "old"));
  // The first write recorded an event, which would spoil the zero count below.
  EventLog::Clear();
  {
    // "new" has three bytes, so it can't be written whole under a limit of one. The limit holds
    // for the entire process, so the block ends before any other file is written.
    test::ScopedFileSizeLimit full(1);  // as a full disk would, even for root
    EXPECT_FALSE(saves.Write("save.txt", "new"));
  }
  EXPECT_EQ(TextOf(saves.Read("save.txt")), "old");
  EXPECT_EQ(EventLog::Count("save_written"), 0);
  EXPECT_EQ(log.Count(LogLevel::Error, "cannot write"), 1) << log.All();
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "saves"),
                          std::filesystem::directory_iterator()), 1)
      << "the temporary file is removed";

  WriteText(folder / "blocked", "");  // a file where the data folder should be
  EXPECT_FALSE(SaveStorage(folder / "blocked").Write("save.txt", "x"));
  EXPECT_EQ(log.Count(LogLevel::Error, "not a folder"), 1) << log.All();
}

TEST_F(SaveStorageTest, StorageWithoutAFolderKeepsNothing) {
  SaveStorage saves;
  EXPECT_FALSE(saves.Write("save.txt", "x"));
  EXPECT_FALSE(saves.Exists("save.txt"));
  EXPECT_FALSE(saves.Read("save.txt").Ok());
  // Three calls fail, but the reason is given only once.
  EXPECT_EQ(log.Count(LogLevel::Warning, "no data folder"), 1) << log.All();
}

TEST_F(SaveStorageTest, TheProcessWideStorageFollowsTheOpenedFolder) {
  SaveStorage& shared = Saves();
  OpenSaves(folder.Path());
  ASSERT_TRUE(Saves().Write("save.txt", "{}"));
  EXPECT_EQ(&Saves(), &shared);
  EXPECT_EQ(ReadText(SaveFile()), "{}");
  // The shared object must not keep the folder that is removed when this test ends.
  Saves() = SaveStorage();
}

}  // namespace
}  // namespace engine
