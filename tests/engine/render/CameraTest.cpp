// Which cameras draw: the world camera of highest depth, and over it the overlays of higher
// depth only. A hiding place's or a catch's camera sits above the hand camera, so while it
// shows, the hand and the held item are not drawn over it.
#include "engine/render/Camera.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::FixtureContent;
using testing_support::TestWorld;

namespace {

Camera* AddCamera(World& w, const char* name, float depth, bool overlay) {
  auto* c = w.CreateObject(name)->AddComponent<Camera>();
  c->depth = depth;
  c->overlay = overlay;
  return c;
}

TEST(CameraTest, OverlaysDrawOnlyOverAWorldCameraOfLowerDepth) {
  TestWorld w(FixtureContent("render"), false);
  Camera* view = AddCamera(w.World(), "View", 0, false);
  Camera* hand = AddCamera(w.World(), "Hand", 1, true);
  Camera* cabinet = AddCamera(w.World(), "Cabinet", 10, false);
  cabinet->SetEnabled(false);
  EXPECT_EQ(Camera::Drawing(), view);
  EXPECT_EQ(Camera::Overlays(Camera::Drawing()), std::vector<Camera*>{hand});

  cabinet->SetEnabled(true);  // hidden: the cabinet's own view
  EXPECT_EQ(Camera::Drawing(), cabinet);
  EXPECT_TRUE(Camera::Overlays(Camera::Drawing()).empty());
  EXPECT_FALSE(hand->DrawsOver(*cabinet));

  // Equal depth is not above: the world camera drawn later covers it.
  cabinet->depth = 1;
  EXPECT_TRUE(Camera::Overlays(Camera::Drawing()).empty());
  cabinet->SetEnabled(false);
  EXPECT_EQ(Camera::Overlays(Camera::Drawing()), std::vector<Camera*>{hand});
  // An overlay never draws over another overlay's place as a world camera.
  EXPECT_FALSE(hand->DrawsOver(*hand));
  EXPECT_EQ(Camera::Overlays(nullptr), std::vector<Camera*>{hand});
}

}  // namespace
