/*
 * Checks where the interface's rectangles land on the screen and what is drawn from them. A canvas
 * scales its reference layout to the screen, anchors, pivots and sizes place each rectangle within
 * its parent, and the result is read back as screen pixels with the origin at the bottom left. The
 * results are written when the layout runs, so the helpers ask for it before they read a
 * rectangle. The later tests use the same route for sliders, toggles, greyed buttons and a panel
 * added while running.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiLayout.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using ui_test::UiWorldTest;

namespace {

// Takes the bottom left and top right corners, compared to within a thousandth of a pixel. The
// name tells apart the several calls in one test.
void ExpectRect(const UiRect& r, Vec2 min, Vec2 max, const char* what) {
  EXPECT_NEAR(r.min.x, min.x, 1e-3) << what;
  EXPECT_NEAR(r.min.y, min.y, 1e-3) << what;
  EXPECT_NEAR(r.max.x, max.x, 1e-3) << what;
  EXPECT_NEAR(r.max.y, max.y, 1e-3) << what;
}

}  // namespace

TEST(CanvasScale, FitsTheReferenceLayoutOnEveryScreen) {
  struct Case {
    int w, h;
    float factor;
  } cases[] = {
      {1920, 1080, 1.0f}, {1280, 720, 2.0f / 3.0f}, {3840, 2160, 2.0f},
      {2560, 1080, 1.0f},   // wider: more room across, nothing grows
      {1024, 768, 1024.0f / 1920.0f},  // narrower: scaled so the 1920 wide layout still fits
      {1080, 1920, 1080.0f / 1920.0f},
  };
  Canvas canvas;
  // The smaller of the width and height ratios wins: 2560 by 1080 gives 1.33 and 1, so 1; 1024 by
  // 768 gives 0.53 and 0.71, so 0.53. The default canvas has a reference of 1920 by 1080.
  for (const Case& c : cases) EXPECT_NEAR(canvas.ScaleFactor(c.w, c.h), c.factor, 1e-5) << c.w << "x" << c.h;
}

class LayoutTest : public UiWorldTest {
 protected:
  LayoutTest() : UiWorldTest("layout") {}
  // Runs the layout before reading, so changes a test has just made are included.
  const UiRect& RectOf(const char* name) {
    Events().Layout();
    return Object(name).GetComponent<RectTransform>()->ScreenRect();
  }
};

TEST_F(LayoutTest, AnchorsPivotsAndSizesPlaceElementsInsideTheirParents) {
  // 200 by 100, set in by 10 from the left and 20 from the top: 1080 - 20 = 1060 is its upper edge
  // and 960 its lower one.
  ExpectRect(RectOf("TopLeft"), {10, 1080 - 20 - 100}, {210, 1060}, "pinned to the top left");
  ExpectRect(RectOf("Stretched"), {50, 20}, {1870, 1060}, "stretched with margins");
  // Measured from Stretched and not from the screen: its bottom right corner is (1870, 20), and
  // Inner reaches 50 left and 30 up from there.
  ExpectRect(RectOf("Inner"), {1820, 20}, {1870, 50}, "bottom right corner of its parent");
  ExpectRect(RectOf("InGroup"), {150, 20}, {160, 30}, "inside a plain group moved by 100");
  // 200 by 100 on the screen at a scale of 2, so 100 by 50 before scaling.
  ExpectRect(RectOf("Scaled"), {860, 490}, {1060, 590}, "scaled 2x about its pivot");
  ExpectRect(RectOf("Bar"), {0, 930}, {1920, 1080}, "a full width bar at the top");
}

TEST_F(LayoutTest, AScreenOfAnotherSizeScalesTheReferenceLayout) {
  // 1280 / 1920 and 720 / 1080 are both 2/3.
  w->screen = {1280, 720};
  // 2/3 of every reference pixel; the stretched element keeps its margins in reference pixels.
  ExpectRect(RectOf("TopLeft"), {10.0f * 2 / 3, 720 - 120.0f * 2 / 3}, {210.0f * 2 / 3, 720 - 20.0f * 2 / 3}, "top left");
  ExpectRect(RectOf("Stretched"), {50.0f * 2 / 3, 20.0f * 2 / 3}, {1280 - 50.0f * 2 / 3, 720 - 20.0f * 2 / 3}, "stretched");
  // The height ratio of 1 sets the scale, so the bar keeps its 150 px of height while its anchors
  // stretch it to 2560.
  w->screen = {2560, 1080};
  ExpectRect(RectOf("Bar"), {0, 930}, {2560, 1080}, "a wider screen widens the bar");
}

TEST_F(LayoutTest, TransformsFollowTheLayoutAndMovingThemMovesTheElement) {
  Events().Layout();
  GameObject& bar = Object("Bar");
  // World positions read in screen pixels: the pivot (top centre) of the bar.
  EXPECT_NEAR(bar.transform.Position().x, 960, 1e-3);
  EXPECT_NEAR(bar.transform.Position().y, 1080, 1e-3);
  // Game code slides the bar down by moving its transform.
  bar.transform.SetPosition(bar.transform.Position() - Vec3(0, 100, 0));
  // The layout must take the new position in and not put the bar back where its anchored position
  // had it.
  ExpectRect(RectOf("Bar"), {0, 830}, {1920, 980}, "moved down");
  EXPECT_NEAR(bar.GetComponent<RectTransform>()->anchoredPosition.y, -100, 1e-3);
  // And setting the anchored position moves the transform.
  bar.GetComponent<RectTransform>()->anchoredPosition = Vec2(0, -300);
  Events().Layout();
  EXPECT_NEAR(bar.transform.Position().y, 780, 1e-3);
}

TEST_F(LayoutTest, SetSizeKeepsTheAnchors) {
  auto* rt = Object("TopLeft").GetComponent<RectTransform>();
  // The top left corner stays at (10, 1060), so the element grows to the right and downwards.
  rt->SetSize(Vec2(140, 140));
  ExpectRect(RectOf("TopLeft"), {10, 1080 - 20 - 140}, {150, 1060}, "pinned element resized");
  auto* stretched = Object("Stretched").GetComponent<RectTransform>();
  // A stretched element already gets a size from its parent through the anchors; SetSize has to
  // allow for that so that the result is 1000 by 500 on the screen.
  stretched->SetSize(Vec2(1000, 500));
  EXPECT_NEAR(RectOf("Stretched").Size().x, 1000, 1e-3);
  EXPECT_NEAR(RectOf("Stretched").Size().y, 500, 1e-3);
}

TEST_F(LayoutTest, ElementsDrawInHierarchyOrderAndInactiveOnesAreLeftOut) {
  const UiLayout& layout = Events().Layout();
  // Of the elements in this scene, the bar is the one with something to draw; the rest are bare
  // rectangles.
  ASSERT_EQ(layout.DrawList().size(), 1u);
  EXPECT_EQ(&layout.DrawList()[0].image->GetGameObject(), &Object("Bar"));
  // The bar covers y from 930 to 1080, so this point lies on it.
  EXPECT_EQ(layout.Raycast(Vec2(960, 1000)), &Object("Bar"));
  Object("Bar").SetActive(false);
  // Asks for the layout again, since the list must be brought up to date after the change.
  EXPECT_TRUE(Events().Layout().DrawList().empty());
  EXPECT_EQ(Events().RaycastAt(Vec2(960, 1000)), nullptr);
}

class ControlsLayoutTest : public UiWorldTest {};

TEST_F(ControlsLayoutTest, SliderFillFollowsTheValueWithinItsRange) {
  auto* slider = Object("Volume").GetComponent<Slider>();
  int changes = 0;
  slider->onValueChanged.AddListener(slider, [&] { ++changes; });
  auto fillWidth = [&] {
    Events().Layout();
    return Object("Fill").GetComponent<RectTransform>()->ScreenRect().Size().x;
  };
  // A quarter of the full width of 400, the value being 0.25 of a range from 0 to 1.
  EXPECT_NEAR(fillWidth(), 100, 1e-3);  // 0.25 of 400
  slider->SetValue(0.75f);
  EXPECT_NEAR(fillWidth(), 300, 1e-3);
  // Past the maximum, so the value is held at 1.
  slider->SetValue(3.0f);
  EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
  EXPECT_NEAR(fillWidth(), 400, 1e-3);
  slider->SetValue(1.0f);  // no change, no call
  // The steps to 0.75 and to 1 were reported; setting 1 a second time was not.
  EXPECT_EQ(changes, 2);
  slider->minValue = 0;
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  // Rounded to the nearest whole number, 3, which is 3/10 of 400 = 120.
  slider->SetValue(2.6f);
  EXPECT_FLOAT_EQ(slider->Value(), 3.0f);
  EXPECT_NEAR(fillWidth(), 120, 1e-3);
}

TEST_F(ControlsLayoutTest, AToggleThatIsOffHidesItsCheckMark) {
  // Looks the name up in a fresh layout on each call, so the answer follows the toggle.
  auto drawn = [&](const char* name) {
    for (const UiDrawItem& item : Events().Layout().DrawList()) {
      const Graphic* g = item.image ? static_cast<const Graphic*>(item.image) : item.text;
      if (g->GetGameObject().Name() == name) return true;
    }
    return false;
  };
  auto* toggle = Object("Pause").GetComponent<Toggle>();
  EXPECT_FALSE(toggle->IsOn());
  EXPECT_FALSE(drawn("Checkmark"));
  toggle->SetIsOn(true);
  EXPECT_TRUE(drawn("Checkmark"));
  EXPECT_TRUE(drawn("Play"));
  EXPECT_FALSE(drawn("HiddenButton"));
}

TEST_F(ControlsLayoutTest, ANotInteractableButtonIsDrawnGreyedWithItsLabel) {
  auto colorOf = [&](const char* name) {
    for (const UiDrawItem& item : Events().Layout().DrawList()) {
      const Graphic* g = item.image ? static_cast<const Graphic*>(item.image) : item.text;
      if (g->GetGameObject().Name() == name) return item.color;
    }
    // Records the failure and returns a default colour, so the test can go on to its other checks.
    ADD_FAILURE() << name << " not drawn";
    return Color{};
  };
  Color locked = colorOf("Locked");
  EXPECT_LT(locked.r, 0.7f);
  EXPECT_LT(locked.a, 1.0f);
  Color play = colorOf("PlayLabel");
  EXPECT_FLOAT_EQ(play.r, 1.0f);
  // Set on the button, read on its label: the grey has to pass down to the child.
  Object("Play").GetComponent<Button>()->interactable = false;
  EXPECT_LT(colorOf("PlayLabel").r, 0.7f);
}

TEST_F(ControlsLayoutTest, APanelMadeAtRunTimeTakesTheCanvasLayout) {
  GameObject* panel = w->Instantiate("UI/panel");
  ASSERT_NE(panel, nullptr);
  // Gives the copy the name that Centre("Panel") looks for below.
  panel->SetName("Panel");
  // Passing false keeps the panel's own offsets, which the canvas then applies; it ends up in the
  // middle of the 1920 by 1080 screen.
  panel->transform.SetParent(&Object("Canvas").transform, false);
  w.Run(1);
  EXPECT_NEAR(Centre("Panel").x, 960, 1e-3);
  EXPECT_NEAR(Centre("Panel").y, 540, 1e-3);
  // A button inside the new panel must take presses as well, which shows that its children were
  // laid out too.
  Click(Centre("PanelButton"));
  EXPECT_EQ(Clicks(), 1);
}
