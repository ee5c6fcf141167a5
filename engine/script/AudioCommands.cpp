/*
 * Adds an expression function that walks an object's subtree with an explicit stack and answers
 * true at the first playing source.
 */
#include "engine/script/AudioCommands.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/script/ScriptLibrary.h"

#include <vector>

namespace engine {

void RegisterAudioCommands(ScriptLibrary& library) {
  library.Function("playing", {1, [](World& world, const std::vector<TargetPattern>& targets) {
                                       GameObject& obj = RequireTarget(world, targets[0]);
                                       // The object itself is the first entry, so its own sources
                                       // count too. Each popped transform pushes its children, and
                                       // an empty stack means that nothing plays.
                                       std::vector<Transform*> stack{&obj.transform};
                                       while (!stack.empty()) {
                                         Transform* t = stack.back();
                                         stack.pop_back();
                                         for (AudioSource* s : t->GetGameObject().GetComponents<AudioSource>()) {
                                           if (s->IsPlaying()) return nlohmann::json(true);
                                         }
                                         for (Transform* c : t->Children()) stack.push_back(c);
                                       }
                                       return nlohmann::json(false);
                                     }});
}

}  // namespace engine
