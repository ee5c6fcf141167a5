#pragma once
#include "engine/math/Math.h"
#include "engine/ui/UiRect.h"

#include <vector>

namespace engine {

class Canvas;
class GameObject;
class MenuScope;
class Selectable;
class Graphic;
class Image;
class Text;
class Transform;
class World;

// One image or text to draw, in drawing order (later ones on top).
struct UiDrawItem {
  const Image* image = nullptr;  // at most one of image, text is set; neither: the focus frame
  const Text* text = nullptr;
  UiRect rect;             // screen pixels, origin bottom left
  Color color;             // the graphic's colour with the tints of its controls
  float pixelsPerUnit = 1;  // screen pixels per reference pixel (font sizes, corner radii)
};

// The keyboard selection's frame: warm white, bright on the dark menus.
inline constexpr Color kFocusColor{1.0f, 0.93f, 0.75f, 1.0f};

// An interactable control on screen that the keyboard can select, and the menu it belongs to
// (the innermost MenuScope above it; null for none).
struct UiNavItem {
  Selectable* control = nullptr;
  UiRect rect;
  const MenuScope* scope = nullptr;
};

// Lays out every active root canvas of a world for its screen size (rects of all elements,
// the transforms kept in step, slider fills and joystick knobs placed) and lists what to draw
// and what takes presses. Pointers in the lists are valid until the world frees objects (the
// end of a frame); refresh before use.
class UiLayout {
 public:
  // `focus`: the control to draw the keyboard's selection frame around (null: none).
  void Refresh(World& world, const GameObject* focus = nullptr);

  const std::vector<UiDrawItem>& DrawList() const { return draw; }
  // The menu drawn last (on top of the others), or null when no menu shows.
  const MenuScope* TopScope() const { return scopes.empty() ? nullptr : scopes.back(); }
  // The keyboard-selectable controls, in drawing order.
  const std::vector<UiNavItem>& NavItems() const { return nav; }
  // The object of the topmost raycast target containing the point, or null.
  GameObject* Raycast(const Vec2& screenPoint) const;

 private:
  struct Node {
    Vec2 origin;  // screen position of the element's pivot
    Vec2 scale;   // screen pixels per local unit for the element's children
    Vec2 size;    // the element's size in its own units
    Vec2 pivot;
  };
  struct RayItem {
    GameObject* object;
    UiRect rect;
  };
  void Visit(Transform& t, const Node& parent, const Color& tint, bool hidden, const MenuScope* scope);
  void AddFocusFrame(const UiRect& rect, float pixelsPerUnit);
  void AddGraphics(GameObject& go, const UiRect& rect, float pixelsPerUnit, const Color& tint,
                   const Color& ownTint, bool hidden);

  std::vector<UiDrawItem> draw;
  std::vector<RayItem> rays;
  std::vector<const GameObject*> hiddenMarks;  // check marks of toggles that are off
  std::vector<Canvas*> roots;
  std::vector<const MenuScope*> scopes;
  std::vector<UiNavItem> nav;
  const GameObject* focus = nullptr;
};

}  // namespace engine
