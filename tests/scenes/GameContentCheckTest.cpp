// The game's own content passes the content check: every scene of the build list (and every
// other scene file) holds what its behaviours declare, and every resource builds.
#include "engine/content/ContentCheck.h"
#include "engine/core/EventLog.h"
#include "game/core/VariblesGlobal.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using testing_support::GameContent;
using testing_support::TestWorld;

TEST(GameContentCheckTest, EverySceneAndResourcePassesTheContentCheck) {
  TestWorld w(GameContent());
  engine::ContentErrors problems = engine::CheckContent(w.World());
  for (const auto& p : problems) ADD_FAILURE() << p.ToString();

  std::set<std::string> loaded, instantiated;
  for (const auto& e : engine::EventLog::Entries()) {
    if (e.event == "scene_loaded") loaded.insert(e.fields.value("name", ""));
    if (e.event == "instantiated") instantiated.insert(e.fields.value("resource", ""));
  }
  for (const std::string& scene : w.GetContent().BuildList()) EXPECT_TRUE(loaded.count(scene)) << scene;
  for (const std::string& path : w.GetContent().ResourcePaths()) EXPECT_TRUE(instantiated.count(path)) << path;
  game::VariblesGlobal::ResetToProgramStart();
}

}  // namespace
