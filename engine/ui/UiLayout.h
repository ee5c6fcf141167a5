#pragma once
#include "engine/math/Math.h"
#include "engine/ui/UiRect.h"

#include <cstdint>
#include <vector>

namespace engine {

class Canvas;
class GameObject;
class MenuScope;
class Selectable;
class Slider;
class Toggle;
class Joystick;
class RectTransform;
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
  // The tints `color` is made of, with the graphic's colour as it is at each update (so a
  // fade needs no new layout).
  Color tint;     // of the controls it is in
  Color ownTint;  // of its own control, pressed (images only)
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
// and what takes presses. The layout is kept until something it was made from changes (see
// UiChanges.h): Update lays out again only then. Pointers in the lists are valid until the
// world frees objects (the end of a frame); update before use.
class UiLayout {
 public:
  // Lays out again if anything the layout was made from changed since: the world's interface
  // (UiChanges), a value the layout read (anchors, sizes, control states, the joystick's
  // vector, canvas settings), the screen's size or `focus`, the control to draw the keyboard's
  // selection frame around (null: none).
  void Update(World& world, const GameObject* focus = nullptr);
  // Lays out now, whatever changed.
  void Refresh(World& world, const GameObject* focus = nullptr);
  // The next Update lays out again.
  void Invalidate() { laidOut = false; }
  // How many times it has been laid out.
  uint64_t LayoutCount() const { return layouts; }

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
  // What the layout read from plain values that code may set at any time, to compare with.
  struct RectInputs {
    RectTransform* rect;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    bool operator==(const RectInputs&) const = default;
  };
  struct ControlInputs {
    Selectable* control;
    Toggle* toggle;
    Slider* slider;
    bool interactable, held, on;
    float value;  // a slider's, as a fraction of its range
    Color pressedTint, disabledTint;
    bool operator==(const ControlInputs&) const = default;
  };
  struct StickInputs {
    Joystick* stick;
    Vec2 direction;
    float handleRange;
    bool operator==(const StickInputs&) const = default;
  };
  struct CanvasInputs {
    Canvas* canvas;
    Vec2 referenceResolution;
    int sortingOrder;
    bool operator==(const CanvasInputs&) const = default;
  };
  struct GraphicInputs {
    Graphic* graphic;
    bool raycastTarget;
    bool operator==(const GraphicInputs&) const = default;
  };
  static RectInputs Read(RectTransform& rect);
  static ControlInputs Read(Selectable& control, Toggle* toggle, Slider* slider);
  static StickInputs Read(Joystick& stick);
  static CanvasInputs Read(Canvas& canvas);
  static GraphicInputs Read(Graphic& graphic);
  bool Current(const World& world, const GameObject* focus) const;
  struct Parts;  // the components of an object that the layout reads
  static void PlaceControlParts(const Parts& parts, const Vec2& stickDirection);
  // Notes the inputs of an element's parts; the joystick's vector as read into `stickDirection`.
  void Record(const Parts& parts, Vec2& stickDirection);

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

  // What the current layout was made from.
  bool laidOut = false;
  uint64_t worldSerial = 0;
  uint64_t worldVersion = 0;
  uint64_t* changes = nullptr;  // the world's counter, which the visited transforms raise
  int screenWidth = 0, screenHeight = 0;
  std::vector<RectInputs> rectInputs;
  std::vector<ControlInputs> controlInputs;
  std::vector<StickInputs> stickInputs;
  std::vector<CanvasInputs> canvasInputs;
  std::vector<GraphicInputs> graphicInputs;
  uint64_t layouts = 0;
};

}  // namespace engine
