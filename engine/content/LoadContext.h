#pragma once
#include "engine/content/ContentError.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class World;

// State of one content load (a scene or a prefab instance): where we are, for error
// messages, the errors found, and the object references to resolve once every object exists.
class LoadContext {
 public:
  LoadContext(World& world, ContentErrors& errors) : world(world), errors(errors) {}

  World& world;
  ContentErrors& errors;
  std::string file;
  std::string object;  // path of names of the object being read
  std::string key;     // the key being read, e.g. "Door.Angle"
  int objectDepth = 0; // objects being built inside each other, prefab copies included

  void Error(const std::string& atKey, const std::string& message) {
    errors.push_back({file, object, atKey, message});
  }

  // An object reference written as a name; resolved by Resolve() among the objects this load
  // created first, then among the world's objects (inactive ones too).
  using Assign = std::function<bool(GameObject* found, std::string& error)>;
  void DeferReference(std::string name, Assign assign) {
    pending.push_back({std::move(name), file, object, key, std::move(assign)});
  }

  std::vector<GameObject*> created;

  // Resolves the deferred references; unknown names become errors.
  void Resolve();

 private:
  struct Pending {
    std::string name, file, object, key;
    Assign assign;
  };
  std::vector<Pending> pending;
};

}  // namespace engine
