/*
 * Works out where each interface element lies on the screen and builds the lists of drawn items,
 * pointer targets and reachable controls. Update calls Current, which compares the world's change
 * counter and the recorded inputs with the last layout; on a difference Refresh rebuilds
 * everything, otherwise only colours are renewed. Refresh starts at each root canvas and Visit
 * goes down the tree, parents before children, passing on position, scale, tint, hidden state and
 * menu scope. The order of the visit is the drawing order, and Raycast reads it backwards.
 */
#include "engine/ui/UiLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/MenuScope.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine {

namespace {

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The screen rectangle around a pivot point. Origin (100, 100), scale 2, size 40 x 20 and pivot
// 0.5 give the corners (60, 80) and (140, 120). min and max keep the corners in order when a scale
// is negative.
UiRect RectOf(const Vec2& origin, const Vec2& scale, const Vec2& size, const Vec2& pivot) {
  Vec2 a = origin - scale * (pivot * size);
  Vec2 b = origin + scale * ((Vec2(1) - pivot) * size);
  return {glm::min(a, b), glm::max(a, b)};
}

}  // namespace

// The parts of an object the layout looks at, found in one pass over its components.
struct UiLayout::Parts {
  RectTransform* rect = nullptr;
  Selectable* selectable = nullptr;
  Toggle* toggle = nullptr;
  Slider* slider = nullptr;
  Joystick* stick = nullptr;
  MenuScope* scope = nullptr;
  explicit Parts(GameObject& go) {
    for (auto& c : go.Components()) {
      Component* p = c.get();
      if (auto* r = dynamic_cast<RectTransform*>(p)) {
        // Unlike the controls, a rectangle counts even when its component is switched off; the
        // first one wins.
        if (!rect) rect = r;
      } else if (auto* s = dynamic_cast<Selectable*>(p)) {
        if (!s->Enabled()) continue;
        if (!selectable) selectable = s;
        if (auto* t = dynamic_cast<Toggle*>(s)) toggle = t;
        else if (auto* sl = dynamic_cast<Slider*>(s)) slider = sl;
      } else if (auto* j = dynamic_cast<Joystick*>(p); j && j->Enabled()) {
        stick = j;
      } else if (auto* m = dynamic_cast<MenuScope*>(p); m && m->Enabled()) {
        scope = m;
      }
    }
  }
};

// Slider fill and handle follow the value; the joystick's knob follows its vector.
void UiLayout::PlaceControlParts(const Parts& parts, const Vec2& stickDirection) {
  // Must run before the children are visited, so that they are laid out with these anchors in the
  // same pass.
  if (Slider* slider = parts.slider) {
    float v = slider->NormalizedValue();
    if (GameObject* fill = slider->Fill()) {
      if (auto* r = fill->GetComponent<RectTransform>()) {
        r->anchorMin.x = 0;
        r->anchorMax.x = v;
      }
    }
    if (GameObject* handle = slider->Handle()) {
      if (auto* r = handle->GetComponent<RectTransform>()) r->anchorMin.x = r->anchorMax.x = v;
    }
  }
  if (Joystick* stick = parts.stick; stick && parts.rect) {
    if (GameObject* knob = stick->Knob()) {
      if (auto* r = knob->GetComponent<RectTransform>()) {
        Vec2 size = parts.rect->RectSize();
        // The shorter side sets the reach: a 200 x 160 stick with handleRange 0.5 gives 0.5 * 160
        // * 0.5 = 40.
        float radius = 0.5f * std::min(size.x, size.y) * stick->handleRange;
        r->anchoredPosition = stickDirection * radius;
      }
    }
  }
}

UiLayout::RectInputs UiLayout::Read(RectTransform& r) {
  return {&r, r.anchorMin, r.anchorMax, r.pivot, r.anchoredPosition, r.sizeDelta};
}

UiLayout::ControlInputs UiLayout::Read(Selectable& s, Toggle* toggle, Slider* slider) {
  // The value is recorded as a fraction, so changing minValue or maxValue counts only if it moves
  // the parts.
  return {&s, toggle, slider, s.interactable, s.IsHeld(), toggle && toggle->IsOn(),
          slider ? slider->NormalizedValue() : 0.0f, s.pressedTint, s.disabledTint};
}

UiLayout::StickInputs UiLayout::Read(Joystick& j) { return {&j, j.Direction(), j.handleRange}; }

UiLayout::CanvasInputs UiLayout::Read(Canvas& c) { return {&c, c.referenceResolution, c.sortingOrder}; }

UiLayout::GraphicInputs UiLayout::Read(Graphic& g) { return {&g, g.raycastTarget}; }

bool UiLayout::Current(const World& world, const GameObject* focusObject) const {
  if (!laidOut) return false;
  // The counter first: while it stands still, everything the lists below point to still exists.
  const UiChanges& counted = world.Service<UiChanges>();
  if (counted.serial != worldSerial || counted.version != worldVersion) return false;
  if (world.screen.width != screenWidth || world.screen.height != screenHeight || focusObject != focus) return false;
  for (const CanvasInputs& c : canvasInputs) {
    if (!(Read(*c.canvas) == c)) return false;
  }
  for (const RectInputs& r : rectInputs) {
    if (!(Read(*r.rect) == r)) return false;
  }
  for (const ControlInputs& c : controlInputs) {
    if (!(Read(*c.control, c.toggle, c.slider) == c)) return false;
  }
  for (const StickInputs& j : stickInputs) {
    if (!(Read(*j.stick) == j)) return false;
  }
  for (const GraphicInputs& g : graphicInputs) {
    if (!(Read(*g.graphic) == g)) return false;
  }
  return true;
}

void UiLayout::Update(World& world, const GameObject* focusObject) {
  if (!Current(world, focusObject)) return Refresh(world, focusObject);
  // Colours change without a new layout (fades).
  for (UiDrawItem& item : draw) {
    // Items with neither image nor text, such as the focus frame, keep their colour.
    if (const Graphic* graphic = item.image ? static_cast<const Graphic*>(item.image) : item.text) {
      item.color = Multiply(Multiply(graphic->color, item.tint), item.ownTint);
    }
  }
}

void UiLayout::Record(const Parts& parts, Vec2& stickDirection) {
  // Visit records after it has taken a moved transform into anchoredPosition; recorded earlier,
  // the values would differ at the next Current and force a needless layout.
  if (parts.rect) rectInputs.push_back(Read(*parts.rect));
  if (parts.selectable) controlInputs.push_back(Read(*parts.selectable, parts.toggle, parts.slider));
  if (parts.stick) {
    stickInputs.push_back(Read(*parts.stick));
    stickDirection = stickInputs.back().direction;
  }
}

void UiLayout::Refresh(World& world, const GameObject* focusObject) {
  draw.clear();
  rays.clear();
  hiddenMarks.clear();
  scopes.clear();
  nav.clear();
  rectInputs.clear();
  controlInputs.clear();
  stickInputs.clear();
  canvasInputs.clear();
  graphicInputs.clear();
  focus = focusObject;
  UiChanges& counted = world.Service<UiChanges>();
  // The transforms watched below count their changes straight into the world's version.
  changes = &counted.version;
  screenWidth = world.screen.width;
  screenHeight = world.screen.height;
  // At least 1, so a screen of zero size does not give a canvas of zero size.
  const float w = float(std::max(world.screen.width, 1));
  const float h = float(std::max(world.screen.height, 1));
  Canvas::Roots(world, roots);
  for (Canvas* canvas : roots) {
    canvasInputs.push_back(Read(*canvas));
    float f = canvas->ScaleFactor(world.screen.width, world.screen.height);
    Transform& t = canvas->GetTransform();
    t.CountChangesIn(changes);
    // The canvas node has its pivot at the screen centre and its size in reference units: 1920 x
    // 1080 at f = 1.5 gives origin (960, 540) and size 1280 x 720.
    Node node{Vec2(w, h) * 0.5f, Vec2(f), Vec2(w, h) / f, Vec2(0.5f)};
    if (!t.Parent()) {
      Vec3 lp = t.LocalPosition();
      if (lp.x != node.origin.x || lp.y != node.origin.y) t.SetLocalPosition(Vec3(node.origin, lp.z));
      if (t.LocalScale() != Vec3(f, f, 1)) t.SetLocalScale(Vec3(f, f, 1));
    }
    GameObject& go = canvas->GetGameObject();
    UiRect screen{Vec2(0), Vec2(w, h)};
    if (auto* rt = go.GetComponent<RectTransform>()) {
      rt->screenRect = screen;
      rt->rectSize = node.size;
      // The screen decides the canvas's rectangle, so no earlier position is kept to compare with.
      rt->written = false;
    }
    const Parts parts(go);
    const MenuScope* scope = parts.scope;
    if (scope) scopes.push_back(scope);
    Vec2 stickDirection(0);
    Record(parts, stickDirection);
    PlaceControlParts(parts, stickDirection);
    AddGraphics(go, screen, f, Color{}, Color{}, false);
    for (Transform* child : t.Children()) Visit(*child, node, Color{}, false, scope);
  }
  // The layout's own moves of the transforms are no changes to it.
  worldSerial = counted.serial;
  worldVersion = counted.version;
  laidOut = true;
  ++layouts;
}

void UiLayout::Visit(Transform& t, const Node& parent, const Color& parentTint, bool hidden, const MenuScope* scope) {
  GameObject& go = t.GetGameObject();
  t.CountChangesIn(changes);  // switched on later, or moved in: laid out again
  if (!go.ActiveInHierarchy()) return;
  Vec3 lp = t.LocalPosition();
  Vec2 local(lp.x, lp.y);
  Node node;
  const Parts parts(go);
  RectTransform* rt = parts.rect;
  if (rt) {
    // Someone moved the transform since the last layout: the element moves with it.
    if (rt->written && local != rt->writtenLocal) rt->anchoredPosition += local - rt->writtenLocal;
    // Positions are relative to the parent's pivot. In a 200 x 100 parent with pivot 0.5,
    // parentMin is (-100, -50); anchors x 0 to 0.5 run from -100 to 0, which makes the width 100
    // plus sizeDelta.x. With pivot 0.5 and no anchoredPosition, local.x is -50.
    Vec2 parentMin = -parent.pivot * parent.size;
    Vec2 anchorLo = parentMin + rt->anchorMin * parent.size;
    Vec2 anchorHi = parentMin + rt->anchorMax * parent.size;
    node.size = (anchorHi - anchorLo) + rt->sizeDelta;
    node.pivot = rt->pivot;
    local = anchorLo + (anchorHi - anchorLo) * rt->pivot + rt->anchoredPosition;
    if (local.x != lp.x || local.y != lp.y) t.SetLocalPosition(Vec3(local, lp.z));
    rt->writtenLocal = local;
    rt->written = true;
    rt->rectSize = node.size;
    rt->parentSize = parent.size;
  } else {
    // Without a RectTransform the element takes the parent's size and pivot, so children that have
    // one are anchored as if to that parent.
    node.size = parent.size;
    node.pivot = parent.pivot;
  }
  Vec3 ls = t.LocalScale();
  node.origin = parent.origin + parent.scale * local;
  node.scale = parent.scale * Vec2(ls.x, ls.y);
  UiRect rect = RectOf(node.origin, node.scale, node.size, node.pivot);
  if (rt) rt->screenRect = rect;
  Vec2 stickDirection(0);
  Record(parts, stickDirection);

  // tint goes down to the children, ownTint stays on this object's images. A greyed control inside
  // another greyed one is tinted twice: 0.5 * 0.5 = 0.25 in red, green and blue with the default
  // disabledTint.
  Color tint = parentTint, ownTint{};
  if (Selectable* s = parts.selectable) {
    if (!s->interactable) tint = Multiply(tint, s->disabledTint);
    else if (s->IsHeld()) ownTint = s->pressedTint;
  }
  // A hidden element and its children are still placed, but add nothing to the draw, ray, nav and
  // scope lists.
  if (!hiddenMarks.empty() && std::find(hiddenMarks.begin(), hiddenMarks.end(), &go) != hiddenMarks.end()) hidden = true;
  if (parts.toggle && !parts.toggle->IsOn()) {
    // The mark is found when the visit reaches it, so it has to come after its toggle, as a
    // descendant does.
    if (GameObject* mark = parts.toggle->CheckMark()) hiddenMarks.push_back(mark);
  }
  PlaceControlParts(parts, stickDirection);
  float pixelsPerUnit = std::max(std::fabs(node.scale.x), std::fabs(node.scale.y));
  if (parts.scope && !hidden) {
    scope = parts.scope;
    scopes.push_back(scope);
  }
  if (Selectable* s = parts.selectable; s && s->interactable && !hidden) nav.push_back({s, rect, scope});
  // Before the children, so they are drawn over their parent and hit first.
  AddGraphics(go, rect, pixelsPerUnit, tint, ownTint, hidden);
  for (Transform* child : t.Children()) Visit(*child, node, tint, hidden, scope);
  // Over the control and its label, under whatever is drawn after it.
  if (&go == focus && !hidden) AddFocusFrame(rect, pixelsPerUnit);
}

void UiLayout::AddFocusFrame(const UiRect& rect, float pixelsPerUnit) {
  UiDrawItem item;
  // At 1.5 pixels per unit the frame stands 9 pixels out on each side.
  float margin = 6.0f * pixelsPerUnit;
  item.rect = {rect.min - Vec2(margin), rect.max + Vec2(margin)};
  item.color = kFocusColor;
  item.pixelsPerUnit = pixelsPerUnit;
  draw.push_back(item);
}

void UiLayout::AddGraphics(GameObject& go, const UiRect& rect, float pixelsPerUnit, const Color& tint,
                           const Color& ownTint, bool hidden) {
  if (hidden) return;
  bool raycast = false;
  for (auto& c : go.Components()) {
    auto* graphic = dynamic_cast<Graphic*>(c.get());
    if (!graphic || !graphic->IsActiveAndEnabled()) continue;
    UiDrawItem item;
    item.image = dynamic_cast<const Image*>(graphic);
    item.text = dynamic_cast<const Text*>(graphic);
    if (!item.image && !item.text) continue;
    item.rect = rect;
    item.tint = tint;
    item.ownTint = item.image ? ownTint : Color{};
    item.color = Multiply(Multiply(graphic->color, tint), item.ownTint);
    item.pixelsPerUnit = pixelsPerUnit;
    draw.push_back(item);
    graphicInputs.push_back(Read(*graphic));
    raycast = raycast || graphic->raycastTarget;
  }
  if (raycast) rays.push_back({&go, rect});
}

GameObject* UiLayout::Raycast(const Vec2& p) const {
  // From the back: what was drawn last lies on top, so it is hit first.
  for (auto it = rays.rbegin(); it != rays.rend(); ++it) {
    if (it->rect.Contains(p)) return it->object;
  }
  return nullptr;
}

}  // namespace engine
