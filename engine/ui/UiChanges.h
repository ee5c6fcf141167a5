#pragma once
#include "engine/core/Component.h"

#include <cstdint>

namespace engine {

// The interface is laid out again only when something it is laid out from changed. What
// changes through the engine counts here, one counter per world: a transform the layout
// visited moved, got or lost a child or a parent (the layout watches those transforms), and an
// interface component was switched on or off, added or removed (UiComponent below). Plain
// values that code sets directly (a RectTransform's anchors, a control's state) are compared
// with those the last layout used instead (UiLayout).
struct UiChanges {
  UiChanges();
  // Different for every world, so a layout never mistakes another world's count for its own.
  uint64_t serial;
  uint64_t version = 1;
};

// Something has changed in this world's interface.
void MarkUiChanged(const World& world);

// A component the layout reads (rect transforms, graphics, controls, the joystick, menus,
// canvases): switching it on or off, or removing it, changes the interface. Types that
// override OnEnable, OnDisable or OnDestroy call these too.
class UiComponent : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace engine
