/*
 * Keeps one process-wide list of enabled lights and one of enabled labels, filled by OnEnable and
 * emptied by OnDisable. The lists hold plain pointers and own nothing, so a component must be
 * disabled before it is destroyed.
 */
#include "engine/render/Light.h"

#include "engine/content/TypeRegistry.h"

#include <algorithm>

namespace engine {

namespace {
// Each type T gets its own static list, created on first use. AllEnabled returns this live list,
// so enabling or disabling one while looping over it breaks the loop's iterators.
template <class T>
std::vector<T*>& EnabledList() {
  static std::vector<T*> list;
  return list;
}
template <class T>
void Remove(T* item) {
  // Keeps the others in the order they were enabled; an item not in the list changes nothing.
  auto& list = EnabledList<T>();
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
}  // namespace

void Light::OnEnable() { EnabledList<Light>().push_back(this); }
void Light::OnDisable() { Remove(this); }
const std::vector<Light*>& Light::AllEnabled() { return EnabledList<Light>(); }

void TextMesh::OnEnable() { EnabledList<TextMesh>().push_back(this); }
void TextMesh::OnDisable() { Remove(this); }
const std::vector<TextMesh*>& TextMesh::AllEnabled() { return EnabledList<TextMesh>(); }

void Light::Bind(TypeBuilder<Light>& t) {
  t.Field("kind", &Light::kind)
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity, {.min = 0})
      .Field("range", &Light::range, {.min = 0, .unit = "m"})
      .Field("spotAngle", &Light::spotAngle, {.min = 0, .max = 179, .unit = "degrees"});
}

void TextMesh::Bind(TypeBuilder<TextMesh>& t) {
  t.Field("text", &TextMesh::text)
      .Field("color", &TextMesh::color)
      .Field("characterSize", &TextMesh::characterSize)
      .Field("alignment", &TextMesh::alignment);
}

}  // namespace engine
