// The code's layers point down only: the engine never includes the game, core never includes
// content or the modules above it, no module includes the script runner.
#include "tests/support/Layers.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::FixtureContent;
using testing_support::IncludesRunningUp;
using testing_support::SourceDir;

TEST(LayersTest, NoIncludeOfTheSourcesRunsUp) {
  for (const std::string& line : IncludesRunningUp(SourceDir())) ADD_FAILURE() << line;
}

TEST(LayersTest, TheCheckFindsEachIncludeThatRunsUpOrSideways) {
  std::vector<std::string> expected = {
      "engine/core/Climbs.h: includes engine/ui/Canvas.h (core may not include ui)",
      "engine/math/KnowsTheGame.h: includes game/core/VariblesGlobal.h (math may not include game)",
      "engine/ui/Sideways.h: includes engine/render/Camera.h (ui may not include render)",
      "engine/ui/Sideways.h: includes engine/script/ScriptRunner.h (ui may not include script)",
      "game/core/UsesTheApp.h: includes app/Application.h (game may not include app)",
  };
  EXPECT_EQ(IncludesRunningUp(FixtureContent("layers")), expected);
}

}  // namespace
