/*
 * Checks the lock that gives a data folder to one holder at a time: who gets it, what a refused
 * caller is told, and what happens when a symbolic link stands in the lock file's place.
 */
#include "engine/platform/DataFolderLock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/engine/platform/PlatformTestSupport.h"

namespace engine {
namespace {

// flock treats two opens of one file as two holders, so one process can play both copies.
TEST(DataFolderLockTest, OneHolderAtATimeAndTheSecondIsToldWho) {
  test::TempFolder folder;
  DataFolderLock first, second;
  std::string message;
  ASSERT_EQ(first.Acquire(folder.Path(), message), DataFolderLock::Result::Taken) << message;
  EXPECT_TRUE(first.Held());

  EXPECT_EQ(second.Acquire(folder.Path(), message), DataFolderLock::Result::HeldByAnother);
  EXPECT_FALSE(second.Held());
  // The message must name the folder and the holder's process. Both locks live in this process, so
  // getpid() is the holder's number.
  EXPECT_NE(message.find("already running"), std::string::npos) << message;
  EXPECT_NE(message.find("process " + std::to_string(::getpid())), std::string::npos) << message;
  EXPECT_NE(message.find(folder.Path().string()), std::string::npos) << message;

  // Another folder is another game's.
  test::TempFolder other;
  DataFolderLock third;
  EXPECT_EQ(third.Acquire(other.Path(), message), DataFolderLock::Result::Taken) << message;

  // Release must free the folder while the object still exists, and a lock that was refused before
  // can try again.
  first.Release();
  EXPECT_EQ(second.Acquire(folder.Path(), message), DataFolderLock::Result::Taken) << message;
}

TEST(DataFolderLockTest, ALinkPlantedAsTheLockFileIsNotFollowed) {
  test::TempFolder folder;
  test::WriteText(folder / "victim", "keep me");
  std::filesystem::create_symlink(folder / "victim", folder / DataFolderLock::kFileName);
  DataFolderLock lock;
  std::string message;
  // The result is Failed rather than HeldByAnother, since nobody holds the folder. The unchanged
  // text shows that nothing was written or cut off through the link.
  EXPECT_EQ(lock.Acquire(folder.Path(), message), DataFolderLock::Result::Failed);
  EXPECT_EQ(test::ReadText(folder / "victim"), "keep me");
}

}  // namespace
}  // namespace engine
