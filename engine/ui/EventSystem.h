#pragma once
#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/math/Math.h"
#include "engine/ui/UiLayout.h"

#include <vector>

namespace engine {

class GameObject;

// Delivers this frame's pointer events to the interface. It runs in ProcessInput right after
// the InputSystem and before the 3D pointer, which also gets every press: the interface does
// not swallow presses.
//
// A press goes to the topmost raycast target under it; the object that handles it is that
// element or the nearest one above it that has a behaviour or a control (button, toggle,
// slider, joystick). Its behaviours get OnPointerDown, and later OnPointerUp for the same
// pointer wherever it is released. A button clicks when a press starts and ends on it. The
// press makes the control under it the selected object, or clears the selection when it
// lands on no control (as a press elsewhere on screen does).
class EventSystem : public System {
 public:
  // The world's event system, or null when none is installed.
  static EventSystem* Of(const World& world);

  void ProcessInput(World& world) override;
  void OnSceneUnloading(World& world) override;

  // Whether pointer `pointerId` (0: the mouse or first touch) is over a raycast target now.
  bool IsPointerOverUI(int pointerId = 0);
  // The control last pressed (a button, toggle or slider), or null.
  GameObject* SelectedObject() const { return selected.Get(); }
  void SetSelectedObject(GameObject* object) { selected = object; }
  // Whether the selection is marked on screen (a frame round it): from a key or pad button
  // that moves it until the next press of a pointer.
  bool FocusShown() const { return focusShown; }
  void SetFocusShown(bool shown) { focusShown = shown; }

  // The topmost raycast target at a screen point, and the object that would handle a press
  // there (see above); both null over no interface element. Changes made since the last
  // layout (an object switched off) count.
  GameObject* RaycastAt(const Vec2& screenPoint);
  GameObject* HandlerAt(const Vec2& screenPoint);
  static GameObject* HandlerFor(GameObject* hit);

  // The layout of the world's canvases, up to date: laid out again only when something in
  // the interface changed since (UiLayout::Update), so the input, the keyboard's navigation
  // and the drawing share one layout while nothing changes.
  const UiLayout& Layout();
  // Lays out again at the next use, whatever changed.
  void Invalidate() { layout.Invalidate(); }

 private:
  struct PointerState {
    int id = 0;
    Vec2 pressPosition{0};
    Ref<GameObject> pressed;  // the handler that got the press
    bool down = false;
  };
  PointerState& State(int pointerId);
  void Down(int id, const Vec2& p);
  void Move(int id, const Vec2& p);
  void Up(int id, const Vec2& p);
  void EnsureLayout();
  GameObject* Hit(const Vec2& p);

  World* world = nullptr;
  UiLayout layout;
  std::vector<PointerState> pointers;
  Ref<GameObject> selected;
  bool focusShown = false;
};

// Shorthands for game code: the current world's event system.
bool IsPointerOverUI(int pointerId = 0);
GameObject* SelectedUiObject();

}  // namespace engine
