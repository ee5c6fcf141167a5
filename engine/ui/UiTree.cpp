/*
 * Finds objects by name below a transform, with an optional cache that is checked again at each
 * use.
 */
#include "engine/ui/UiTree.h"

#include "engine/core/GameObject.h"

namespace engine {

namespace {
GameObject* Search(const Transform& t, std::string_view name, int depth) {
  // Nearer levels first: the children, then each child's subtree.
  for (const Transform* c : t.Children()) {
    if (c->GetGameObject().Name() == name) return &c->GetGameObject();
  }
  // The root's children are tested at depth 0, so the search reaches 66 levels down and then gives
  // up on that branch.
  if (depth > 64) return nullptr;
  for (const Transform* c : t.Children()) {
    if (GameObject* found = Search(*c, name, depth + 1)) return found;
  }
  return nullptr;
}
}  // namespace

GameObject* FindDescendantNamed(const Transform& root, std::string_view name) { return Search(root, name, 0); }

GameObject* CachedDescendantNamed(const Transform& root, std::string_view name, Ref<GameObject>& cache) {
  // A remembered object that was renamed or moved out from under `root` is looked up afresh; a
  // failed search leaves null in the cache, so the next call searches again.
  if (GameObject* g = cache.Get(); g && g->Name() == name && g->transform.IsChildOf(root)) return g;
  GameObject* found = FindDescendantNamed(root, name);
  cache = found;
  return found;
}

}  // namespace engine
