// The interface is laid out again only when something in it changed: every kind of change
// must still be seen by the next press, the keyboard's navigation and the drawing, and a
// frame in which nothing changed must not lay out at all.
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiLayout.h"
#include "tests/engine/ui/UiTestSupport.h"

#include <functional>

using namespace engine;
using ui_test::UiWorldTest;

namespace {

// Adds readers for what a player would notice: what takes a press, what is drawn and what the keys
// can reach. They go through the fixture's event system, so they show whether a change was picked
// up without the test asking for a new layout by name.
class LayoutChangesTest : public UiWorldTest {
 public:
  // The table's cases reach these through the fixture.
  using UiWorldTest::Centre;
  using UiWorldTest::Events;
  using UiWorldTest::Object;
  using UiWorldTest::w;
  // Asking for the layout brings it up to date first, so a pending change is already counted. The
  // number keeps growing, so tests compare it with an earlier reading.
  uint64_t Layouts() { return Events().Layout().LayoutCount(); }
  GameObject* HandlerAt(Vec2 p) { return Events().HandlerAt(p); }
  // Returns the draw item itself, or null when nothing of that name is drawn. It points into the
  // layout's own list, so read it before changing the scene again.
  const UiDrawItem* Drawn(const char* name) {
    for (const UiDrawItem& item : Events().Layout().DrawList()) {
      // An item carries an image or a text; the cast gives both branches the common type Graphic.
      // An item with neither gives null and is passed over.
      const Graphic* g = item.image ? static_cast<const Graphic*>(item.image) : item.text;
      if (g && g->GetGameObject().Name() == name) return &item;
    }
    return nullptr;
  }
  bool Navigable(const char* name) {
    for (const UiNavItem& item : Events().Layout().NavItems()) {
      if (item.control->GetGameObject().Name() == name) return true;
    }
    return false;
  }
  RectTransform& Rect(const char* name) { return *Object(name).GetComponent<RectTransform>(); }
};

TEST_F(LayoutChangesTest, FramesInWhichNothingChangedDoNotLayOutAgain) {
  // Also settles whatever was pending from loading the scene, so the frames below start from a
  // finished layout.
  const uint64_t before = Layouts();
  w.Run(5);
  Events().Layout();
  EXPECT_EQ(Layouts(), before) << "five frames and a draw with nothing changed";
  Object("Play").transform.SetPosition(Object("Play").transform.Position() + Vec3(10, 0, 0));
  w.Run(3);
  // The first of the three frames takes the change in and the other two find nothing new.
  EXPECT_EQ(Layouts(), before + 1) << "one change, one layout";
}

TEST_F(LayoutChangesTest, AFadeIsDrawnWithoutANewLayout) {
  const uint64_t before = Layouts();
  // Colours reach the draw list without the layout count rising, so a fade that runs every frame
  // costs no layout.
  Object("Overlay").GetComponent<Image>()->SetAlpha(0.2f);
  ASSERT_NE(Drawn("Overlay"), nullptr);
  EXPECT_FLOAT_EQ(Drawn("Overlay")->color.a, 0.2f);
  Object("PlayLabel").GetComponent<Text>()->color = Color{1, 0, 0, 1};
  EXPECT_FLOAT_EQ(Drawn("PlayLabel")->color.g, 0.0f);
  // The graphic is now fully opaque white, yet it is drawn with alpha below 1, so the tint is
  // applied on top of the graphic's own colour.
  Object("Locked").GetComponent<Image>()->color = Color{1, 1, 1, 1};
  EXPECT_LT(Drawn("Locked")->color.a, 1.0f) << "the greyed tint of a control that is not interactable stays";
  EXPECT_EQ(Layouts(), before);
}

TEST_F(LayoutChangesTest, ANewLabelTextIsWhatIsDrawnNext) {
  // The text is a plain field with no setter to announce the change; the next drawing must carry
  // it all the same.
  Object("PlayLabel").GetComponent<Text>()->text = "Start";
  const UiDrawItem* label = Drawn("PlayLabel");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text->text, "Start");
  EXPECT_NEAR(label->rect.Center().x, 960, 1e-3);  // labels are sized by their rectangle, not their text
}

// Each change, made between two frames, is seen by the next press, the next frame's
// navigation and the next drawing, whatever the frames in between laid out.
TEST_F(LayoutChangesTest, EveryKindOfChangeIsSeenAtOnce) {
  // One kind of change and how it must show. The expectation runs twice, so it must only read and
  // leave the scene as it is.
  struct Case {
    const char* what;
    std::function<void(LayoutChangesTest&)> change;
    std::function<void(LayoutChangesTest&)> expect;
    // Stays 0 for most cases, which must be seen without any frame in between. The cases that
    // destroy something run one frame first.
    int frames = 0;  // after the change, before the expectation
  };
  // Screen points at 1920 by 1080 in the controls scene. Play sits 200 above the middle, 540 + 200
  // = 740.
  const Vec2 play(960, 740), hidden(1560, 240), overlay(1560, 540);
  const Case cases[] = {
      {"moved by its transform",
       [](LayoutChangesTest& t) { t.Object("Play").transform.Translate(Vec3(-300, 0, 0)); },
       [&](LayoutChangesTest& t) {
         EXPECT_EQ(t.HandlerAt(play - Vec2(300, 0)), &t.Object("Play"));
         // The old place must be free as well, or the button would take presses where it is no
         // longer drawn.
         EXPECT_NE(t.HandlerAt(play), &t.Object("Play"));
       }},
      {"moved by its anchored position",
       [](LayoutChangesTest& t) { t.Rect("Play").anchoredPosition = Vec2(-300, 200); },
       [&](LayoutChangesTest& t) { EXPECT_EQ(t.HandlerAt(play - Vec2(300, 0)), &t.Object("Play")); }},
      {"grown", [](LayoutChangesTest& t) { t.Rect("Play").sizeDelta = Vec2(800, 100); },
       [&](LayoutChangesTest& t) { EXPECT_EQ(t.HandlerAt(play - Vec2(350, 0)), &t.Object("Play")); }},
      {"re-anchored",
       [](LayoutChangesTest& t) {
         // Both anchors go to the middle of the left edge. The offset of (0, 200) is kept, so the
         // button now centres on x = 0 and y = 540 + 200 = 740.
         auto& r = t.Rect("Play");
         r.anchorMin = r.anchorMax = Vec2(0, 0.5f);
       },
       [&](LayoutChangesTest& t) { EXPECT_EQ(t.HandlerAt(Vec2(0, 740)), &t.Object("Play")); }},
      {"pivot moved",
       [](LayoutChangesTest& t) { t.Rect("Play").pivot = Vec2(0, 0.5f); },
       [&](LayoutChangesTest& t) { EXPECT_EQ(t.HandlerAt(play + Vec2(250, 0)), &t.Object("Play")); }},
      {"scaled by its transform",
       [](LayoutChangesTest& t) { t.Object("Play").transform.SetLocalScale(Vec3(3, 1, 1)); },
       [&](LayoutChangesTest& t) { EXPECT_EQ(t.HandlerAt(play + Vec2(400, 0)), &t.Object("Play")); }},
      {"switched on", [](LayoutChangesTest& t) { t.Object("HiddenButton").SetActive(true); },
       [&](LayoutChangesTest& t) {
         // One activation has to reach both the presses and the keyboard's navigation.
         EXPECT_EQ(t.HandlerAt(hidden), &t.Object("HiddenButton"));
         EXPECT_TRUE(t.Navigable("HiddenButton"));
       }},
      {"switched off", [](LayoutChangesTest& t) { t.Object("Play").SetActive(false); },
       [&](LayoutChangesTest& t) {
         EXPECT_NE(t.HandlerAt(play), &t.Object("Play"));
         // The label is a child of Play and goes with it.
         EXPECT_EQ(t.Drawn("PlayLabel"), nullptr);
         EXPECT_FALSE(t.Navigable("Play"));
       }},
      {"its image switched off",
       [](LayoutChangesTest& t) { t.Object("Overlay").GetComponent<Image>()->SetEnabled(false); },
       [&](LayoutChangesTest& t) { EXPECT_EQ(t.HandlerAt(overlay), &t.Object("Under")); }},
      {"its image no raycast target",
       [](LayoutChangesTest& t) { t.Object("Overlay").GetComponent<Image>()->raycastTarget = false; },
       [&](LayoutChangesTest& t) { EXPECT_EQ(t.HandlerAt(overlay), &t.Object("Under")); }},
      {"its image removed",
       [](LayoutChangesTest& t) { t.w->Destroy(t.Object("Overlay").GetComponent<Image>()); },
       [&](LayoutChangesTest& t) { EXPECT_EQ(t.HandlerAt(overlay), &t.Object("Under")); }, 1},
      {"destroyed", [](LayoutChangesTest& t) { t.w->Destroy(&t.Object("Overlay")); },
       [&](LayoutChangesTest& t) {
         // With the overlay gone, the press falls through to the control it covered.
         EXPECT_EQ(t.HandlerAt(overlay), &t.Object("Under"));
         EXPECT_EQ(t.Drawn("Overlay"), nullptr);
       }, 1},
      {"added",
       [](LayoutChangesTest& t) {
         GameObject* added = t.w->CreateObject("Added");
         // From the middle of the screen this is 960 + 600 = 1560 and 540 - 300 = 240, the point
         // named hidden, where the inactive button takes no presses.
         added->AddComponent<RectTransform>()->anchoredPosition = Vec2(600, -300);
         added->AddComponent<Image>();
         added->AddComponent<Button>();
         // Passing false keeps the offsets set above instead of the object's place in the world.
         added->transform.SetParent(&t.Object("Canvas").transform, false);
       },
       [&](LayoutChangesTest& t) {
         EXPECT_EQ(t.HandlerAt(hidden), &t.Object("Added"));
         EXPECT_TRUE(t.Navigable("Added"));
       }},
      {"moved to another parent",
       [](LayoutChangesTest& t) { t.Object("Locked").transform.SetParent(&t.Object("Fixed Joystick").transform, false); },
       [&](LayoutChangesTest& t) {
         // Now 200 below the stick's centre (250, 250).
         EXPECT_NEAR(t.Centre("Locked").x, 250, 1e-3);
         // Locked keeps its own offset and measures it from the new parent: 250 - 200 = 50.
         EXPECT_NEAR(t.Centre("Locked").y, 50, 1e-3);
       }},
      {"the screen resized", [](LayoutChangesTest& t) { t.w->screen = {1280, 720}; },
       [&](LayoutChangesTest& t) { EXPECT_EQ(t.HandlerAt(Vec2(640, 360 + 200.0f * 2 / 3)), &t.Object("Play")); }},
      {"the canvas rescaled",
       [](LayoutChangesTest& t) { t.Object("Canvas").GetComponent<Canvas>()->referenceResolution = Vec2(3840, 2160); },
       [&](LayoutChangesTest& t) {
         // A reference twice the screen's size halves the scale, so Play's offset of 200 becomes
         // 100 and its centre moves to 540 + 100 = 640.
         EXPECT_EQ(t.HandlerAt(Vec2(960, 640)), &t.Object("Play"));
         EXPECT_NE(t.HandlerAt(play), &t.Object("Play"));
       }},
      {"made not interactable",
       [](LayoutChangesTest& t) { t.Object("Play").GetComponent<Button>()->interactable = false; },
       [&](LayoutChangesTest& t) {
         EXPECT_FALSE(t.Navigable("Play"));
         // The button's state greys its label too, though the label is a separate object.
         EXPECT_LT(t.Drawn("PlayLabel")->color.r, 0.7f);
       }},
      {"a toggle switched on without a call",
       [](LayoutChangesTest& t) { t.Object("Pause").GetComponent<Toggle>()->SetIsOnWithoutNotify(true); },
       [&](LayoutChangesTest& t) { EXPECT_NE(t.Drawn("Checkmark"), nullptr); }},
      {"a slider's range changed",
       [](LayoutChangesTest& t) { t.Object("Volume").GetComponent<Slider>()->maxValue = 0.5f; },
       [&](LayoutChangesTest& t) {
         // ScreenRect holds what the last layout wrote, so the layout has to run before it is
         // read.
         t.Events().Layout();
         EXPECT_NEAR(t.Rect("Fill").ScreenRect().Size().x, 200, 1e-3);  // 0.25 of 0.5 on 400
       }},
      {"the joystick pushed",
       [](LayoutChangesTest&) { Input::SetScriptedJoystick(Vec2(1, 0)); },
       [&](LayoutChangesTest& t) {
         // A full push to the right moves the knob by the base's radius of 150.
         EXPECT_NEAR(t.Centre("Knob").x - t.Centre("Fixed Joystick").x, 150, 1e-3);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Lets go of input left by the case before, such as the scripted push of the joystick.
    Input::Reset();
    // The screen belongs to the world and not to the scene, so reloading would not bring back its
    // size after the resizing case.
    w->screen = {1920, 1080};
    // A fresh scene undoes the last case's changes. If it does not load, the whole test stops,
    // since the later cases need it too.
    ASSERT_TRUE(w->LoadSceneNow("controls"));
    w.Run(2);
    // Finishes a layout before the change, so the case proves that the change makes an existing
    // layout stale and does not merely profit from a first one.
    Events().Layout();
    c.change(*this);
    w.Run(c.frames);
    c.expect(*this);
    // And it holds in the frames after, once laid out.
    w.Run(1);
    // Catches a change that shows at once but is lost or undone by the next frame.
    c.expect(*this);
  }
}

}  // namespace
