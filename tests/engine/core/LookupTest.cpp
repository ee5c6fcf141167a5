// Declared lookups: what a behaviour's Bind names is found before its Start, among active
// objects only, and a miss is logged once with the scene, the object and the behaviour.
#include "engine/core/Lookup.h"

#include "tests/support/CapturedLog.h"
#include "tests/support/Probes.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using engine::LogLevel;
using testing_support::CapturedLog;
using testing_support::FixtureContent;
using testing_support::LifecycleProbe;
using testing_support::LookupProbe;
using testing_support::TestWorld;

// Both dereferences are unchecked, so a scene with an active "Seeker" that carries a LookupProbe
// must be loaded first. The reference belongs to that scene's object; ask again after loading
// another scene.
LookupProbe& Seeker(TestWorld& w) { return *w->Find("Seeker")->GetComponent<LookupProbe>(); }

TEST(LookupTest, DeclaredLookupsAreFilledBeforeStartFromActiveObjectsOnly) {
  TestWorld w(FixtureContent("lookups"));
  CapturedLog log;
  ASSERT_TRUE(w->LoadSceneNow("first"));
  LookupProbe& probe = Seeker(w);
  EXPECT_EQ(probe.crate.path, "Props/crate") << "a resource's path is there from the start";
  EXPECT_EQ(probe.target.Get(), nullptr) << "nothing is looked up before the behaviour starts";
  w->RunPendingStarts();

  ASSERT_NE(probe.targetAtStart, nullptr);
  EXPECT_TRUE(probe.targetAtStart->ActiveInHierarchy()) << "the switched-off \"Target\" is not taken";
  EXPECT_EQ(probe.helperAtStart, w->Find("Helper")->GetComponent<LifecycleProbe>());
  EXPECT_EQ(probe.markersAtStart, 2u) << "the switched-off marker is left out";
  EXPECT_EQ(probe.secondOnly.Get(), nullptr) << "asked for in the scene \"second\" only";
  engine::GameObject* crate = w->Instantiate(probe.crate);
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->Name(), "Crate(Clone)");
  // The count also covers secondOnly, which is still empty here: a lookup meant for another scene
  // is no miss and logs nothing.
  EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.All();

  ASSERT_TRUE(w->LoadSceneNow("second"));
  w->RunPendingStarts();
  // The probe reference above came from the scene "first", so the seeker is fetched anew from the
  // scene just loaded.
  EXPECT_EQ(Seeker(w).secondOnly.Get(), w->Find("SecondOnly"));
}

TEST(LookupTest, AMemberTheSceneOrATestSetIsKept) {
  TestWorld w(FixtureContent("lookups"));
  ASSERT_TRUE(w->LoadSceneNow("first"));
  engine::GameObject* chosen = w->Find("Marker A");
  // Set between the load and the starts, while the member is still empty. The lookup has to leave
  // a filled member alone, or the object named "Target" would replace Marker A here.
  Seeker(w).target = chosen;
  w->RunPendingStarts();
  EXPECT_EQ(Seeker(w).targetAtStart, chosen);
}

TEST(LookupTest, FindOnUseTakesAnObjectSwitchedOnLaterAndKeepsIt) {
  TestWorld w(FixtureContent("lookups"));
  CapturedLog log;
  ASSERT_TRUE(w->LoadSceneNow("first"));
  w->RunPendingStarts();
  LookupProbe& probe = Seeker(w);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Sleeper"), 0) << "being off at start is no miss";
  EXPECT_EQ(probe.sleeper.Get(), nullptr);
  // Asked twice on purpose: the search is made again on a later use, which is how the object is
  // found once it is switched on, but the warning is given for the first miss alone.
  EXPECT_EQ(probe.sleeper.Get(), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Warning, "no active object \"Sleeper\""), 1) << log.All();

  engine::GameObject* sleeper = w->FindIncludingInactive("Sleeper");
  sleeper->SetActive(true);
  EXPECT_EQ(probe.sleeper.Get(), sleeper);
  sleeper->SetActive(false);
  EXPECT_EQ(probe.sleeper.Get(), sleeper) << "once found it is kept while it exists";
  w->Destroy(sleeper);
  // Destroy takes effect at the end of a frame, so one frame has to pass before the kept reference
  // reads as null.
  w.Run(1);
  EXPECT_EQ(probe.sleeper.Get(), nullptr);

  // Active at start: taken then.
  ASSERT_TRUE(w->LoadSceneNow("second"));
  w->RunPendingStarts();
  engine::GameObject* awake = w->Find("Sleeper");
  // Switched off before the first Get, so a search made now would find nothing; the right answer
  // can come only from what was taken at the start.
  awake->SetActive(false);
  EXPECT_EQ(Seeker(w).sleeper.Get(), awake);
}

TEST(LookupTest, EachMissIsLoggedOnceWithSceneObjectAndBehaviourAndNothingBreaks) {
  TestWorld w(FixtureContent("lookups-missing"));
  CapturedLog log;
  ASSERT_TRUE(w->LoadSceneNow("bare"));
  w.Run(3);
  LookupProbe& probe = Seeker(w);
  // Three frames and three uses give a repeated warning the chance to show itself.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(probe.sleeper.Get(), nullptr);
  EXPECT_EQ(probe.targetAtStart, nullptr);
  EXPECT_EQ(w->Instantiate(probe.crate), nullptr);

  const std::string who = "scene \"bare\", object \"Seeker\", LookupProbe: ";
  for (const std::string what : {"no active object \"Target\"", "object \"Helper\" has no LifecycleProbe",
                                 "no active object tagged \"Marker\"", "no resource \"Props/crate\"",
                                 "no active object \"Sleeper\""}) {
    EXPECT_EQ(log.Count(LogLevel::Warning, who + what), 1) << what << "\n" << log.All();
  }
  // Five is the number of texts in the list above, so a sixth line would be a repeat or a miss
  // nobody expected.
  EXPECT_EQ(log.Count(LogLevel::Warning, "LookupProbe"), 5) << log.All();
  EXPECT_EQ(log.Count(LogLevel::Warning, "SecondOnly"), 0);
}

}  // namespace
