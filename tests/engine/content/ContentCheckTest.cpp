// The content check proves from the declared lookups that each scene holds what its
// behaviours need; it runs over every scene of the build list and every resource.
#include "engine/content/ContentCheck.h"

#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

using testing_support::FixtureContent;
using testing_support::TestWorld;

// Collapses the problems into a sorted set of their rendered text, so a comparison depends neither
// on the order they were reported in nor on how often one appears.
std::set<std::string> Lines(const engine::ContentErrors& problems) {
  std::set<std::string> lines;
  for (const auto& p : problems) lines.insert(p.ToString());
  return lines;
}

TEST(ContentCheckTest, ContentThatHoldsEveryLookupHasNoProblems) {
  TestWorld w(FixtureContent("lookups"));
  engine::ContentErrors problems = engine::CheckContent(w.World());
  // The message is built only when the expectation fails, so begin() is dereferenced only on a set
  // that holds something.
  EXPECT_TRUE(problems.empty()) << *Lines(problems).begin();
}

TEST(ContentCheckTest, EachMissingObjectTagComponentAndResourceIsNamedOnce) {
  TestWorld w(FixtureContent("lookups-missing"));
  engine::ContentErrors problems = engine::CheckContent(w.World());
  auto line = [](const char* scene, const std::string& message) {
    return engine::ContentError{std::string("scenes/") + scene + ".json", "Seeker", "LookupProbe", message}
        .ToString();
  };
  // The crate is expected twice because a problem belongs to its scene: "bare" and "second" each
  // lack it.
  std::set<std::string> expected = {
      line("bare", "needs an object named \"Target\""),
      line("bare", "needs \"Helper\" to have a LifecycleProbe"),
      line("bare", "needs an object named \"Sleeper\""),
      line("bare", "needs an object tagged \"Marker\""),
      line("bare", "needs the resource \"Props/crate\""),
      line("second", "needs the resource \"Props/crate\""),
      line("second", "needs an object named \"SecondOnly\""),
  };
  EXPECT_EQ(Lines(problems), expected);
  // Set equality can't see a repeat; comparing the raw count with the seven distinct lines is what
  // proves "once".
  EXPECT_EQ(problems.size(), expected.size());
}

}  // namespace
