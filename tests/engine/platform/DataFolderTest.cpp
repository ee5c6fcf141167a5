/*
 * Checks how the data folder is chosen and created, and that opening it directs the preference and
 * save stores there. Environment variables are replaced for each test, so the folders land under a
 * temporary root.
 */
#include "engine/platform/DataFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/platform/PreferenceStore.h"
#include "engine/platform/SaveStorage.h"
#include "tests/engine/platform/PlatformTestSupport.h"

namespace engine {
namespace {

using test::CapturedLog;
using test::ScopedEnv;
using test::TempFolder;
using test::WriteText;

TEST(DataFolderTest, FollowsXdgDataHomeThenHomeAndCreatesThePrivateFolder) {
  TempFolder root;
  // HOME points into the temporary folder, so the fallback below can't touch the real home folder.
  ScopedEnv home("HOME", root.Path().string());
  {
    ScopedEnv xdg("XDG_DATA_HOME", (root / "xdg").string());
    EXPECT_EQ(DefaultDataFolder(), root / "xdg/panselhill");
  }
  struct stat info {};
  ASSERT_EQ(::stat((root / "xdg/panselhill").c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  // The mask leaves only the permission bits: the owner has full access, group and others none.
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  using MaybeText = std::optional<std::string>;
  // Unset, empty and relative values are all ignored in favour of HOME. The first round creates
  // the folder, so the later ones also show that an existing folder is accepted.
  for (const MaybeText& xdg : {MaybeText(), MaybeText(""), MaybeText("relative/path")}) {
    SCOPED_TRACE(xdg.value_or("(unset)"));
    ScopedEnv unsetXdg("XDG_DATA_HOME", xdg);
    EXPECT_EQ(DefaultDataFolder(), root / ".local/share/panselhill");
    EXPECT_TRUE(std::filesystem::is_directory(root / ".local/share/panselhill"));
  }
}

TEST(DataFolderTest, TheDataDirFlagWinsAndAFolderThatCannotBeMadeIsAnError) {
  TempFolder root;
  ScopedEnv xdg("XDG_DATA_HOME", (root / "xdg").string());
  EXPECT_EQ(ResolveDataFolder((root / "custom/dir").string()), root / "custom/dir");
  EXPECT_TRUE(std::filesystem::is_directory(root / "custom/dir"));
  EXPECT_EQ(ResolveDataFolder(""), root / "xdg/panselhill");

  CapturedLog log;
  // A regular file can't have a subfolder, so creation fails whatever the user's permissions.
  WriteText(root / "file", "");
  EXPECT_FALSE(ResolveDataFolder((root / "file/sub").string()).has_value());
  EXPECT_EQ(log.Count(LogLevel::Error, "Data folder"), 1) << log.All();
}

TEST(DataFolderTest, OpeningTheDataFolderPointsBothStoresThere) {
  TempFolder root;
  OpenDataFolder(root.Path());
  EXPECT_EQ(Prefs().FilePath(), root / "prefs.json");
  EXPECT_EQ(Saves().Folder(), root / "saves");
  // The stores are process-wide and would otherwise keep pointing at a folder that is about to be
  // removed.
  Prefs() = PreferenceStore();
  Saves() = SaveStorage();
}

}  // namespace
}  // namespace engine
