#include "engine/content/Content.h"
#include "engine/content/TypeRegistry.h"
#include "tests/support/Probes.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::FixtureContent;
using testing_support::TestWorld;

namespace {

bool HasError(const ContentErrors& errors, const std::string& object, const std::string& key,
              const std::string& messagePart) {
  for (auto& e : errors) {
    if (e.file == "scenes/broken.json" && e.object == object && e.key == key &&
        e.message.find(messagePart) != std::string::npos) {
      return true;
    }
  }
  return false;
}

TEST(ContentTest, ErrorsNameTheFileTheObjectAndTheKey) {
  TestWorld w(FixtureContent("core"));
  ContentErrors errors;
  w.GetContent().SetErrorSink(&errors);
  w->LoadSceneNow("broken");
  w.GetContent().SetErrorSink(nullptr);
  EXPECT_TRUE(HasError(errors, "Door1", "colour", "unknown key"));
  EXPECT_TRUE(HasError(errors, "Door2", "components[0].type", "NoSuchBehaviour"));
  EXPECT_TRUE(HasError(errors, "Door3", "LifecycleProbe.speed", "number"));
  EXPECT_TRUE(HasError(errors, "Door4", "LifecycleProbe.nosuchfield", "unknown field"));
  EXPECT_TRUE(HasError(errors, "Door5", "LifecycleProbe.target", "Nobody"));
  EXPECT_EQ(errors.size(), 5u);
  // Bad data falls back: the objects still exist, with default fields.
  ASSERT_NE(w->Find("Door3"), nullptr);
  EXPECT_FLOAT_EQ(w->Find("Door3")->GetComponent<testing_support::LifecycleProbe>()->speed, 1.5f);
  EXPECT_NE(errors[0].ToString().find("scenes/broken.json: object \"Door1\": key \"colour\""), std::string::npos);
}

TEST(ContentTest, AMalformedFileFailsLoudlyWithItsPosition) {
  TestWorld w(FixtureContent("core"));
  ContentErrors errors;
  w.GetContent().SetErrorSink(&errors);
  EXPECT_FALSE(w->LoadSceneNow("malformed"));
  EXPECT_FALSE(w->LoadSceneNow("missing"));
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].file, "scenes/malformed.json");
  EXPECT_NE(errors[0].message.find("parse error"), std::string::npos);
  EXPECT_EQ(errors[1].file, "scenes/missing.json");
}

TEST(ContentTest, ResourcePathsCannotLeaveTheContentFolder) {
  TestWorld w(FixtureContent("core"));
  EXPECT_FALSE(w.GetContent().HasResource("../scenes/first"));
  EXPECT_FALSE(w.GetContent().HasResource("/etc/passwd"));
  EXPECT_TRUE(w.GetContent().HasResource("Props/crate"));
  EXPECT_EQ(w->Instantiate("../scenes/first"), nullptr);
}

TEST(ContentTest, ClassFieldsAndMethodsAreReachableByName) {
  TestWorld w(FixtureContent("core"));
  const TypeInfo* state = Types().Find("ProbeState");
  ASSERT_NE(state, nullptr);
  std::string err;
  ASSERT_TRUE(state->FindClassField("Counter")->read(7, err));
  EXPECT_EQ(testing_support::ProbeState::Counter, 7);
  EXPECT_EQ(state->FindClassField("Word")->write(), "hello");
  EXPECT_FALSE(state->FindClassField("Counter")->read("seven", err));

  w->LoadSceneNow("first");
  auto* probe = w->Find("Player")->GetComponent<testing_support::LifecycleProbe>();
  probe->Type()->FindMethod("Click")->call(*probe);
  EXPECT_EQ(probe->clicks, 1);
}

}  // namespace
