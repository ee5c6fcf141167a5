/*
 * Loads fixture scenes, good and bad, through a test world and checks what the content layer
 * reports and what state it leaves behind. Most tests hand the content a local error list as its
 * sink, load a scene by name, then compare the collected file, object, key and message with the
 * fixture's known mistakes. A bad value costs only its own field or component, while an unreadable
 * or absent scene makes the load itself return false. The remaining tests cover resource paths and
 * access to fields and methods by name, which needs no scene for class fields but a live component
 * for a method.
 */
#include "engine/content/Content.h"
#include "engine/content/TypeRegistry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "tests/support/Probes.h"
#include "tests/support/ScriptPlay.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::FixtureContent;
using testing_support::TestWorld;

namespace {

// The object and key must match exactly, but the message only has to contain the given part, so
// its wording can change around it. The file is fixed, which ties this helper to the "broken"
// scene.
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
  // With no known type to name, the key falls back to the position in the components array; the
  // keys below use the type name instead.
  EXPECT_TRUE(HasError(errors, "Door2", "components[0].type", "NoSuchBehaviour"));
  EXPECT_TRUE(HasError(errors, "Door3", "LifecycleProbe.speed", "number"));
  EXPECT_TRUE(HasError(errors, "Door4", "LifecycleProbe.nosuchfield", "unknown field"));
  EXPECT_TRUE(HasError(errors, "Door5", "LifecycleProbe.target", "Nobody"));
  // An exact count, so one mistake that set off a second, follow-on error would fail here.
  EXPECT_EQ(errors.size(), 5u);
  // Bad data falls back: the objects still exist, with default fields.
  ASSERT_NE(w->Find("Door3"), nullptr);
  EXPECT_FLOAT_EQ(w->Find("Door3")->GetComponent<testing_support::LifecycleProbe>()->speed, 1.5f);
  EXPECT_NE(errors[0].ToString().find("scenes/broken.json: object \"Door1\": key \"colour\""), std::string::npos);
}

// A field's declared limits hold for scene files and scripts alike: the value outside is an error
// naming the object, the key, the limit and the unit, and the field keeps the value it had.
TEST(ContentTest, ANumberOutsideItsFieldsLimitsIsAnErrorAndTheFieldKeepsItsValue) {
  TestWorld w(FixtureContent("core"));
  ContentErrors errors;
  w.GetContent().SetErrorSink(&errors);
  ASSERT_TRUE(w->LoadSceneNow("limits"));
  // Detached before the scripts below run, so the list holds the errors of the load alone.
  w.GetContent().SetErrorSink(nullptr);
  struct Expected {
    const char* object;
    const char* key;
    const char* message;
  };
  const Expected expected[] = {
      {"Crate", "Rigidbody.mass", "-2 is below 0.0001 kg"},
      {"Crate", "BoxCollider.size", "-1 is below 0 m"},
      {"View", "Camera.fieldOfView", "400 is outside 1..179 degrees"},
      {"Walker", "NavMeshAgent.angularSpeed", "-90 is below 0 degrees/s"},
  };
  ASSERT_EQ(errors.size(), std::size(expected)) << errors.front().ToString();
  for (const Expected& e : expected) {
    bool found = false;
    for (const ContentError& error : errors) {
      // Whole messages are compared here, which pins the number format and the unit as well as the
      // limit.
      found = found || (error.file == "scenes/limits.json" && error.object == e.object && error.key == e.key &&
                        error.message == e.message);
    }
    EXPECT_TRUE(found) << e.object << " " << e.key;
  }
  auto* body = w->Find("Crate")->GetComponent<Rigidbody>();
  EXPECT_FLOAT_EQ(body->mass, 1.0f);
  EXPECT_FLOAT_EQ(body->drag, 0.5f) << "the good keys beside it still count";
  EXPECT_EQ(w->Find("Crate")->GetComponent<BoxCollider>()->size, Vec3(1, 1, 1));
  EXPECT_FLOAT_EQ(w->Find("View")->GetComponent<Camera>()->fieldOfView, 60.0f);
  EXPECT_FLOAT_EQ(w->Find("Walker")->GetComponent<NavMeshAgent>()->speed, 2.5f);

  // Zero lies under the minimum of 0.0001, so the script ends with a non-zero exit code and
  // carries the same wording as the scene error.
  auto refused = testing_support::PlayScript(w.World(), "set Crate.Rigidbody.mass 0\n");
  EXPECT_NE(refused.exitCode, 0);
  EXPECT_NE(refused.message.find("0 is below 0.0001 kg"), std::string::npos) << refused.message;
  auto taken = testing_support::PlayScript(w.World(), "set Crate.Rigidbody.mass 3\nexpect Crate.Rigidbody.mass == 3\n");
  EXPECT_EQ(taken.exitCode, 0) << taken.message;
}

TEST(ContentTest, AMalformedFileFailsLoudlyWithItsPosition) {
  TestWorld w(FixtureContent("core"));
  ContentErrors errors;
  w.GetContent().SetErrorSink(&errors);
  EXPECT_FALSE(w->LoadSceneNow("malformed"));
  EXPECT_FALSE(w->LoadSceneNow("missing"));
  // Stops the test before the indexing below if either load reported nothing; the errors come in
  // the order of the loads.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].file, "scenes/malformed.json");
  EXPECT_NE(errors[0].message.find("parse error"), std::string::npos);
  EXPECT_EQ(errors[1].file, "scenes/missing.json");
}

TEST(ContentTest, ResourcePathsCannotLeaveTheContentFolder) {
  TestWorld w(FixtureContent("core"));
  // "scenes/first" is a real scene of this fixture, loaded in the next test, so the refusal can't
  // be put down to an absent file.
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
  // read takes a JSON value and stores it in the static member, returning false with no change of
  // type when the value doesn't fit, as "seven" shows below.
  ASSERT_TRUE(state->FindClassField("Counter")->read(7, err));
  EXPECT_EQ(testing_support::ProbeState::Counter, 7);
  EXPECT_EQ(state->FindClassField("Word")->write(), "hello");
  EXPECT_FALSE(state->FindClassField("Counter")->read("seven", err));

  w->LoadSceneNow("first");
  auto* probe = w->Find("Player")->GetComponent<testing_support::LifecycleProbe>();
  // The method is looked up on the component's own type and called on that instance, so clicks
  // going to 1 shows that the call reached this very object.
  probe->Type()->FindMethod("Click")->call(*probe);
  EXPECT_EQ(probe->clicks, 1);
}

}  // namespace
