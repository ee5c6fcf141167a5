/*
 * One list, shared by all worlds, holds the enabled canvases in the order they were enabled;
 * OnEnable and OnDisable maintain it. Roots picks from it what one world has to draw.
 */
#include "engine/ui/Canvas.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<Canvas*>& EnabledCanvases() {
  static std::vector<Canvas*> canvases;
  return canvases;
}
}  // namespace

void Canvas::Bind(TypeBuilder<Canvas>& t) {
  t.Field("referenceResolution", &Canvas::referenceResolution)
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("modal", &Canvas::modal);
}

float Canvas::ScaleFactor(int screenWidth, int screenHeight) const {
  float rw = referenceResolution.x > 1 ? referenceResolution.x : 1920.0f;
  float rh = referenceResolution.y > 1 ? referenceResolution.y : 1080.0f;
  // The tighter axis decides: a 1280 by 1080 screen against 1920 by 1080 gives min(0.667, 1) =
  // 0.667. Sizes are raised to at least 1 and the result to 1e-4, so the factor stays positive and
  // can be divided by.
  float f = std::min(float(std::max(screenWidth, 1)) / rw, float(std::max(screenHeight, 1)) / rh);
  return f > 1e-4f ? f : 1e-4f;
}

float Canvas::ScaleFactor() const {
  const auto& s = GetWorld().screen;
  return ScaleFactor(s.width, s.height);
}

bool Canvas::IsRoot() const {
  for (Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
    // A disabled canvas above doesn't count, so the ones below it become roots.
    if (Canvas* c = t->GetGameObject().GetComponent<Canvas>(); c && c->Enabled()) return false;
  }
  return true;
}

void Canvas::OnEnable() {
  EnabledCanvases().push_back(this);
  UiComponent::OnEnable();
}

void Canvas::OnDisable() {
  auto& list = EnabledCanvases();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  UiComponent::OnDisable();
}

const std::vector<Canvas*>& Canvas::AllEnabled() { return EnabledCanvases(); }

void Canvas::Roots(const World& world, std::vector<Canvas*>& out) {
  out.clear();
  for (Canvas* c : EnabledCanvases()) {
    if (&c->GetWorld() == &world && c->IsActiveAndEnabled() && c->IsRoot()) out.push_back(c);
  }
  // The stable sort is what keeps enabling order among equal sortingOrder values.
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
}

}  // namespace engine
