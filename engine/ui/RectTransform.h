#pragma once
#include "engine/ui/UiChanges.h"
#include "engine/math/Math.h"
#include "engine/ui/UiRect.h"

namespace engine {

template <class T>
class TypeBuilder;

// The rectangle of an interface element inside its parent's rectangle, in reference pixels.
//
//   anchorMin, anchorMax  corners of the anchor box as fractions of the parent's rectangle
//                         ([0,0] bottom left, [1,1] top right); equal anchors pin the element
//                         to one point, different ones stretch it with the parent
//   pivot                 the element's own reference point as a fraction of its rectangle
//   anchoredPosition      where the pivot sits, relative to the anchor box's point at the
//                         same fraction as the pivot
//   sizeDelta             the size added to the anchor box: the plain size for equal anchors,
//                         the margins (negative = inset) for stretched ones
//
// Defaults: anchors and pivot [0.5, 0.5], position [0, 0], size [100, 100]. The layout keeps
// the object's transform in step: its local position is the pivot relative to the parent's
// pivot, so moving the transform (SetPosition, SetLocalPosition) moves the element, and its
// world position reads in screen pixels. (So an element's "position" in a content file is
// replaced by the layout: place it with anchoredPosition.) The transform's scale scales the
// element and its children about the pivot; rotations are not drawn. The layout is brought up
// to date before the input events and before drawing, and made again only when something in
// the interface changed (UiLayout::Update).
//
// An object under a canvas without a RectTransform fills its parent's rectangle, moved by
// its local position.
class RectTransform : public UiComponent {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};

  static void Bind(TypeBuilder<RectTransform>& t);

  // The element's rectangle on screen (pixels, origin bottom left) and its size in reference
  // pixels, as of the latest layout (the event system brings it up to date before input, the
  // renderer before drawing; EventSystem::Layout does it on demand).
  const UiRect& ScreenRect() const { return screenRect; }
  Vec2 RectSize() const { return rectSize; }
  // Sets the size along both axes keeping the anchors (the size delta for pinned anchors).
  void SetSize(const Vec2& size);

 private:
  friend class UiLayout;
  UiRect screenRect;
  Vec2 rectSize{100, 100};
  Vec2 parentSize{0, 0};  // the parent's size at the last layout
  Vec2 writtenLocal{0};  // the local position the layout wrote last
  bool written = false;
};

}  // namespace engine
