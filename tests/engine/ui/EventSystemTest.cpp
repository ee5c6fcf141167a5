#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using ui_test::UiPointerProbe;
using ui_test::UiWorldTest;

class EventSystemTest : public UiWorldTest {
 protected:
  UiPointerProbe& Field() { return *Object("TouchField").GetComponent<UiPointerProbe>(); }
};

TEST_F(EventSystemTest, TheTopmostRaycastTargetGetsThePressWithPointerIdAndPosition) {
  Vec2 empty(1500, 900);
  Press(empty, 3);
  EXPECT_EQ(Field().downs, 1);
  EXPECT_EQ(Field().lastPointer, 3);
  EXPECT_EQ(Field().downAt, empty);
  // The release goes to the same object wherever it happens, even over a button.
  Release(Centre("Play"), 3);
  EXPECT_EQ(Field().ups, 1);
  EXPECT_EQ(Field().upAt, Centre("Play"));
  EXPECT_EQ(Clicks(), 0);
  // A press on the button does not reach the touch field below it.
  Click(Centre("Play"));
  EXPECT_EQ(Field().downs, 1);
  EXPECT_EQ(Clicks(), 1);
}

TEST_F(EventSystemTest, WhatTakesAPress) {
  struct Case {
    const char* at;
    const char* handler;  // "" when nothing does
  } cases[] = {
      {"Play", "Play"},               // a label with raycastTarget passes the press up to its button
      {"Decoration", "TouchField"},   // an image that is no raycast target lets it through
      {"HiddenButton", "TouchField"}, // inactive objects take nothing
      {"Overlay", ""},                // a raycast target without a control hides what is under it
      {"Locked", "Locked"},           // a button that is not interactable still hides what is under it
  };
  Object("HiddenButton").SetActive(true);
  Vec2 hidden = Centre("HiddenButton");
  Object("HiddenButton").SetActive(false);
  for (const Case& c : cases) {
    Vec2 p = std::string(c.at) == "HiddenButton" ? hidden : Centre(c.at);
    GameObject* handler = Events().HandlerAt(p);
    EXPECT_EQ(handler ? handler->Name() : std::string(), std::string(c.handler)) << c.at;
    EXPECT_TRUE(Events().RaycastAt(p) != nullptr) << c.at;
  }
}

TEST_F(EventSystemTest, AButtonClicksOnlyWhenPressAndReleaseAreOnItAndItIsInteractable) {
  Press(Centre("Play"));
  Release(Vec2(1500, 900));  // dragged off before letting go
  EXPECT_EQ(Clicks(), 0);
  Press(Vec2(1500, 900));
  Release(Centre("Play"));  // the press started elsewhere
  EXPECT_EQ(Clicks(), 0);
  Click(Centre("Locked"));
  EXPECT_EQ(Clicks(), 0);
  Object("Locked").GetComponent<Button>()->interactable = true;
  Click(Centre("Locked"));
  EXPECT_EQ(Clicks(), 1);
  Click(Centre("Overlay"));  // the button under the overlay is not reached
  EXPECT_EQ(Clicks(), 1);
}

TEST_F(EventSystemTest, SelectedObjectIsTheControlLastPressedAndPointerOverUi) {
  EXPECT_EQ(Events().SelectedObject(), nullptr);
  Click(Centre("Play"));
  EXPECT_EQ(Events().SelectedObject(), &Object("Play"));
  EXPECT_EQ(SelectedUiObject(), &Object("Play"));
  // The selection stays after the release, while the pointer still hovers the button.
  EXPECT_TRUE(Events().IsPointerOverUI(0));
  EXPECT_TRUE(IsPointerOverUI(0));
  Click(Centre("Locked"));  // not interactable: nothing is selected
  EXPECT_EQ(Events().SelectedObject(), nullptr);
  Click(Centre("Pause"));
  EXPECT_EQ(Events().SelectedObject(), &Object("Pause"));
  Click(Vec2(1500, 900));  // a press on no control clears it
  EXPECT_EQ(Events().SelectedObject(), nullptr);
  // Over the invisible touch field still counts as over the interface; a touch is asked by id.
  EXPECT_TRUE(Events().IsPointerOverUI(0));
  Object("TouchField").SetActive(false);
  EXPECT_FALSE(Events().IsPointerOverUI(0));
  Input::PointerDown(2, Centre("Play"));
  w.Run(1);
  EXPECT_TRUE(Events().IsPointerOverUI(2));
  EXPECT_FALSE(Events().IsPointerOverUI(5));
}

TEST_F(EventSystemTest, TwoFingersAtOnceEachKeepTheirOwnPress) {
  Input::PointerDown(1, Vec2(1500, 900));
  Input::PointerDown(2, Centre("Play"));
  w.Run(1);
  EXPECT_EQ(Field().downs, 1);
  Input::PointerUp(1, Vec2(1400, 800));
  Input::PointerUp(2, Centre("Play"));
  w.Run(1);
  EXPECT_EQ(Field().ups, 1);
  EXPECT_EQ(Field().lastPointer, 1);
  EXPECT_EQ(Clicks(), 1);
}

TEST_F(EventSystemTest, AToggleFlipsOnClickAndTellsItsListeners) {
  auto* toggle = Object("Pause").GetComponent<Toggle>();
  std::vector<bool> seen;
  toggle->onValueChanged.AddListener(toggle, [&] { seen.push_back(toggle->IsOn()); });
  Click(Centre("Pause"));
  Click(Centre("Pause"));
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  EXPECT_EQ(Clicks(), 2);  // the content call ran each time too
  toggle->SetIsOnWithoutNotify(true);
  EXPECT_EQ(Clicks(), 2);
}

TEST_F(EventSystemTest, ListenersGoAwayWithTheirOwner) {
  auto* play = Object("Play").GetComponent<Button>();
  GameObject* owner = w->CreateObject("Listener");
  auto* probe = owner->AddComponent<UiPointerProbe>();
  int calls = 0;
  play->onClick.AddListener(probe, [&] { ++calls; });
  Click(Centre("Play"));
  EXPECT_EQ(calls, 1);
  w->Destroy(owner);
  w.Run(1);
  Click(Centre("Play"));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Clicks(), 2);
}

TEST_F(EventSystemTest, DestroyingThePressedObjectBeforeTheReleaseIsHarmless) {
  Press(Centre("Play"));
  w->Destroy(&Object("Play"));
  w.Run(1);
  Release(Vec2(960, 740));
  EXPECT_EQ(Clicks(), 0);
  EXPECT_EQ(Events().SelectedObject(), nullptr);
}

TEST(UiContent, BadCallsSpritesAndAlignmentsAreContentErrors) {
  ui_test::RegisterUiProbes();
  testing_support::TestWorld w(testing_support::FixtureContent("ui"));
  ASSERT_TRUE(w->LoadSceneNow("controls"));
  ContentErrors errors;
  w.GetContent().SetErrorSink(&errors);
  for (const char* resource : {"UI/badcall", "UI/badtarget", "UI/badsprite"}) w->Instantiate(resource);
  w.GetContent().SetErrorSink(nullptr);
  auto has = [&](const std::string& key, const std::string& words) {
    for (const ContentError& e : errors) {
      if (e.key == key && e.message.find(words) != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(has("Button.onClick", "no button-callable method \"NoSuchMethod\"")) << errors.size();
  EXPECT_TRUE(has("Button.onClick", "no object named \"Nobody\""));
  EXPECT_TRUE(has("Image.sprite", "unknown sprite \"icon:unicorn\""));
  EXPECT_TRUE(has("Text.alignment", "MiddleCenter"));
  for (const ContentError& e : errors) EXPECT_FALSE(e.file.empty()) << e.ToString();
}
