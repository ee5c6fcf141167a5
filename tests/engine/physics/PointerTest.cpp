// Presses on 3D objects through the drawing camera.
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace engine;

namespace physics_test {
namespace {

// Feeds pointer events to Input and checks which TapProbe hears them. The camera stands at (0, 1,
// 0) and looks along +z, and screen points are computed from world points through it, so the tests
// need not know the size of the view. Events take effect in the Step that follows, so the counts
// are read after it.
class PointerTest : public PhysicsTest {
 protected:
  PointerTest() {
    camera = Make("Camera", Vec3(0, 1, 0), [](GameObject& go) { go.AddComponent<Camera>(); });
  }
  // The box is 1 m wide, so its front face is half a metre nearer than `at`; tests aim at that
  // face, z = 5.5 for a box at 6.
  TapProbe* Target(const std::string& name, const Vec3& at) {
    GameObject* go = Box(name, at, Vec3(1));
    return go->AddComponent<TapProbe>();
  }
  Vec2 ScreenOf(const Vec3& p) { return Vec2(camera->GetComponent<Camera>()->WorldToScreenPoint(p)); }
  GameObject* camera;
};

TEST_F(PointerTest, APressReachesTheObjectUnderItAndTheReleaseGoesToTheSameObject) {
  TapProbe* left = Target("Left", Vec3(-2, 1, 6));
  TapProbe* right = Target("Right", Vec3(2, 1, 6));
  Vec2 onLeft = ScreenOf(Vec3(-2, 1, 5.5f));
  Vec2 onRight = ScreenOf(Vec3(2, 1, 5.5f));
  Input::PointerDown(0, onLeft);
  Step();
  EXPECT_EQ(left->downs, 1);
  EXPECT_EQ(right->downs, 0);
  Input::PointerMove(0, onRight);
  // The pointer is over Right now, but Left took the press and so gets the release.
  Input::PointerUp(0, onRight);
  Step();
  EXPECT_EQ(left->ups, 1);
  EXPECT_EQ(right->ups, 0);
  // Released in empty space: still the pressed object's release.
  Input::PointerDown(0, onRight);
  Step();
  Input::PointerUp(0, Vec2(5, 5));
  Step();
  EXPECT_EQ(right->downs, 1);
  EXPECT_EQ(right->ups, 1);
  EXPECT_EQ(left->ups, 1);
}

TEST_F(PointerTest, PointersAreTrackedApartAndIgnoreRaycastObjectsLetPressesThrough) {
  TapProbe* back = Target("Back", Vec3(0, 1, 8));
  GameObject* glass = Box("Glass", Vec3(0, 1, 4), Vec3(2, 2, 0.1f));
  // The glass stands at z = 4, right between the camera and Back, so only its layer lets the press
  // through.
  glass->SetLayer(Layer::IgnoreRaycast);
  TapProbe* glassProbe = glass->AddComponent<TapProbe>();
  TapProbe* side = Target("Side", Vec3(3, 1, 6));
  Input::PointerDown(0, ScreenOf(Vec3(0, 1, 7.5f)));
  Input::PointerDown(1, ScreenOf(Vec3(3, 1, 5.5f)));
  Step();
  EXPECT_EQ(back->downs, 1);
  EXPECT_EQ(side->downs, 1);
  EXPECT_EQ(glassProbe->downs, 0);
  // Pointer 1 lets go over Back while pointer 0 still holds it: the release follows the pointer's
  // id, not the place.
  Input::PointerUp(1, ScreenOf(Vec3(0, 1, 7.5f)));
  Step();
  EXPECT_EQ(side->ups, 1);
  EXPECT_EQ(back->ups, 0);
  Input::PointerUp(0, Vec2(0));
  Step();
  EXPECT_EQ(back->ups, 1);
}

TEST_F(PointerTest, AnInterfaceOverTheViewLetsPressesThroughUnlessItsCanvasIsModal) {
  TapProbe* behind = Target("Behind", Vec3(0, 1, 6));
  // A full-screen image on a canvas of its own, as an advertisement has it.
  GameObject* overlay = tw->CreateObject("Overlay");
  Canvas* canvas = overlay->AddComponent<Canvas>();
  auto* rect = overlay->AddComponent<RectTransform>();
  rect->anchorMin = Vec2(0);
  rect->anchorMax = Vec2(1);
  // With the anchors at the corners and no extra size, the image covers the canvas exactly.
  rect->sizeDelta = Vec2(0);
  overlay->AddComponent<Image>();
  Vec2 point = ScreenOf(Vec3(0, 1, 5.5f));
  for (bool modal : {false, true}) {
    SCOPED_TRACE(modal ? "modal" : "not modal");
    canvas->modal = modal;
    // The probe's totals run on through both passes, so each pass compares with its own start.
    int downs = behind->downs, ups = behind->ups;
    Input::PointerDown(0, point);
    Step();
    Input::PointerUp(0, point);
    Step();
    EXPECT_EQ(behind->downs - downs, modal ? 0 : 1);
    EXPECT_EQ(behind->ups - ups, modal ? 0 : 1);
  }
}

TEST_F(PointerTest, APressOnNothingOrWithTheCameraInsideAColliderFindsWhatIsBeyond) {
  TapProbe* far = Target("Far", Vec3(0, 1, 10));
  // The camera sits inside the player's head collider; presses pass out of it.
  Sphere("Head", Vec3(0, 1, 0), 0.3f)->AddComponent<TapProbe>();
  Input::PointerDown(0, ScreenOf(Vec3(0, 1, 9.5f)));
  Step();
  EXPECT_EQ(far->downs, 1);
  Input::PointerUp(0, Vec2(0));
  // Pressed and released within one frame on empty space: Far keeps one release, its own, so the
  // earlier target is not used again.
  Input::PointerDown(0, Vec2(10, 1000));
  Input::PointerUp(0, Vec2(10, 1000));
  Step();
  EXPECT_EQ(far->ups, 1);
  EXPECT_EQ(far->downs, 1);
}

}  // namespace
}  // namespace physics_test
