/*
 * Matches each deferred name to an object and passes it to that reference's callback; failures
 * become errors and the rest still resolve.
 */
#include "engine/content/LoadContext.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

void LoadContext::Resolve() {
  // Emptied first, so a reference deferred by a callback waits for the next call.
  auto items = std::move(pending);
  pending.clear();
  for (auto& p : items) {
    GameObject* found = nullptr;
    // Among duplicate names, the earliest in `created` wins.
    for (GameObject* o : created) {
      if (o->Name() == p.name) {
        found = o;
        break;
      }
    }
    if (!found) found = world.FindIncludingInactive(p.name);
    if (!found) {
      errors.push_back({p.file, p.object, p.key, "no object named \"" + p.name + "\""});
      continue;
    }
    std::string err;
    if (!p.assign(found, err)) errors.push_back({p.file, p.object, p.key, err});
  }
}

}  // namespace engine
