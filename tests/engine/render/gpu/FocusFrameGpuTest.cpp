// The keyboard selection's frame as drawn: a warm rim just outside the selected control, there
// only while the keys are in use.
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/render/gpu/GpuTestSupport.h"

using namespace engine;
using gpu_test::GpuTest;
using testing_support::FixtureContent;
using testing_support::TestWorld;

namespace {

class FocusFrameDrawing : public GpuTest {
 protected:
  void SetUp() override {
    GpuTest::SetUp();
    if (IsSkipped()) return;
    Input::Reset();
    ASSERT_TRUE(w->LoadSceneNow("menu"));
  }
  void TearDown() override { Input::Reset(); }
  // How many pixels of the band just outside `name`'s left edge have the frame's warm white.
  int FramePixelsBeside(const gl::RgbImage& image, const char* name) {
    EventSystem::Of(w.World())->Layout();
    const UiRect& r = w->Find(name)->GetComponent<RectTransform>()->ScreenRect();
    int warm = 0;
    for (int y = int(r.min.y) + 6; y < int(r.max.y) - 6; ++y) {
      for (int x = int(r.min.x) - 3; x < int(r.min.x); ++x) {
        const uint8_t* p = image.At(x, image.height - 1 - y);
        warm += p[0] > 200 && p[1] > 180 && p[2] > 120 && p[2] < p[0] - 20;
      }
    }
    return warm;
  }
  TestWorld w{FixtureContent("ui")};
};

TEST_F(FocusFrameDrawing, TheSelectionIsFramedOnlyWhileTheKeysMoveIt) {
  gl::RgbImage before = Shoot(w);
  EXPECT_EQ(FramePixelsBeside(before, "TopLeft"), 0);
  Input::SetKey(Key::Down, true);
  Input::SetKey(Key::Down, false);
  gl::RgbImage framed = Shoot(w);
  ASSERT_EQ(EventSystem::Of(w.World())->SelectedObject(), w->Find("TopLeft"));
  EXPECT_GT(FramePixelsBeside(framed, "TopLeft"), 20);
  EXPECT_EQ(FramePixelsBeside(framed, "TopRight"), 0) << "only the selected one";
}

}  // namespace
