#pragma once
#include "engine/core/Ref.h"

#include <string_view>

namespace engine {

class GameObject;
class Transform;

// A descendant of `root` named `name` (children first, then their subtrees; inactive ones
// too), or null.
GameObject* FindDescendantNamed(const Transform& root, std::string_view name);
// The same, remembered in `cache` once found (looked up again only while it is missing).
GameObject* CachedDescendantNamed(const Transform& root, std::string_view name, Ref<GameObject>& cache);

}  // namespace engine
