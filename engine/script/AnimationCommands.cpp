/*
 * Adds the expression function that reads an animator's state. Its target is resolved at each
 * evaluation, so a missing object or animator throws EvalError then and not while parsing.
 */
#include "engine/script/AnimationCommands.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/script/ScriptLibrary.h"

namespace engine {

void RegisterAnimationCommands(ScriptLibrary& library) {
  // The 1 is the target count, so targets[0] exists here.
  library.Function("animstate", {1, [](World& world, const std::vector<TargetPattern>& targets) {
                                         GameObject& obj = RequireTarget(world, targets[0]);
                                         Animator* a = obj.GetComponentInChildren<Animator>(true);
                                         if (!a) {
                                           throw EvalError{"\"" + obj.Name() + "\" has no Animator"};
                                         }
                                         return nlohmann::json(a->ActiveState());
                                       }});
}

}  // namespace engine
