#pragma once
#include "engine/ui/UiChanges.h"
#include "engine/math/Math.h"

#include <vector>

namespace engine {

template <class T>
class TypeBuilder;
class World;

// The root of an interface drawn over the screen (the game's "Canvas", "CanvasBlack").
// Its children are laid out in reference pixels of a 1920×1080 screen and scaled to the real
// one by ScaleFactor(): min(width / 1920, height / 1080), so the whole reference layout always
// fits on screen; a wider screen gives the canvas more reference pixels across, a taller one
// more down, and anchored elements keep to their corners and edges.
//
// A root canvas object's transform is kept at the screen centre with the scale factor as its
// scale, so the world position of any element under it is its pivot in screen pixels.
// A canvas inside another canvas is laid out like any other element.
//
// JSON fields: "referenceResolution" [w, h] (default [1920, 1080]), "sortingOrder" (root
// canvases draw in increasing order; equal orders in creation order), "modal" (a press on any
// of its elements reaches only the interface, never a 3D object behind it: an advertisement
// over the game).
class Canvas : public UiComponent {
 public:
  Vec2 referenceResolution{1920, 1080};
  int sortingOrder = 0;
  bool modal = false;

  static void Bind(TypeBuilder<Canvas>& t);

  // Screen pixels per reference pixel for a screen of this size.
  float ScaleFactor(int screenWidth, int screenHeight) const;
  // This canvas's factor for its world's screen.
  float ScaleFactor() const;
  // No canvas above it in the hierarchy.
  bool IsRoot() const;

  void OnEnable() override;
  void OnDisable() override;

  // Enabled canvases of every world, in the order they were enabled.
  static const std::vector<Canvas*>& AllEnabled();
  // The enabled root canvases of `world`, in drawing order (sortingOrder, then enabling order),
  // into `out` (cleared first).
  static void Roots(const World& world, std::vector<Canvas*>& out);
};

}  // namespace engine
