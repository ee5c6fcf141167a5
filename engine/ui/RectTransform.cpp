#include "engine/ui/RectTransform.h"

#include "engine/content/TypeRegistry.h"

namespace engine {

void RectTransform::Bind(TypeBuilder<RectTransform>& t) {
  t.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta);
}

void RectTransform::SetSize(const Vec2& size) {
  // The anchors' part of the size comes from the parent (nothing for pinned anchors).
  Vec2 fromParent = (anchorMax - anchorMin) * parentSize;
  sizeDelta = size - fromParent;
  rectSize = size;
}

}  // namespace engine
