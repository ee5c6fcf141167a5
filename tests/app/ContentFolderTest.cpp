// The content is found beside the executable, as an install lays it out, and the build tree
// is laid out the same way, so programs run from a build find the source tree's content.
#include "app/ContentFolder.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

TEST(ContentFolderTest, LiesInTheShareFolderBesideTheExecutables) {
  EXPECT_EQ(app::ContentBeside("/usr/bin"), fs::path("/usr/share/panselhill"));
  EXPECT_EQ(app::ContentBeside("/home/ann/.local/bin/"), fs::path("/home/ann/.local/share/panselhill"));
  EXPECT_EQ(app::ContentBeside("/opt/games/panselhill/bin"), fs::path("/opt/games/panselhill/share/panselhill"));
}

TEST(ContentFolderTest, TheBuildTreeOffersTheSourceContentBesideItsPrograms) {
  // This test program lies in the build tree beside the game's executables.
  std::optional<fs::path> folder = app::DefaultContentFolder();
  ASSERT_TRUE(folder);
  ASSERT_TRUE(fs::is_regular_file(*folder / "buildlist.json")) << *folder;
  EXPECT_TRUE(fs::equivalent(*folder, testing_support::GameContent())) << *folder;
}

}  // namespace
