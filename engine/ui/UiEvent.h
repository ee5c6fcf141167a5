#pragma once
// What a button click or a toggle change calls: a list of object + method pairs written in
// content files, plus listeners that code adds at run time.
//
//   "onClick": [{"object": "GameModes", "method": "StartGame"},
//               {"object": "Menu", "component": "StartUiMain", "method": "ShowAchivments"}]
//
// "object" names a scene object (resolved like any object reference: the prefab's own objects
// first, then the scene's, inactive ones too); "method" is a button-callable method that one
// of its components binds with `.Method(...)`; "component" optionally picks the component
// type when several have a method of that name. Unknown objects or methods are content errors.
#include "engine/content/FieldCodec.h"
#include "engine/core/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Component;
class GameObject;

struct UiCall {
  Ref<GameObject> object;
  std::string component;  // type name; empty: the first component with the method
  std::string method;
};

class UiEvent {
 public:
  std::vector<UiCall> calls;

  // Runs the calls in order, then the listeners. A call whose object is gone is skipped; a
  // call whose method is no longer there is logged once.
  void Invoke() const;

  // Adds a listener owned by `owner`: it is dropped once the owner is freed. Returns an id.
  int AddListener(Component* owner, std::function<void()> action);
  void RemoveListener(int id);
  void RemoveAllListeners() { listeners.clear(); }
  size_t ListenerCount() const { return listeners.size(); }

 private:
  struct Listener {
    int id;
    Ref<Component> owner;
    std::function<void()> action;
  };
  std::vector<Listener> listeners;
  int nextId = 1;
};

// Calls `method` on the object as a UiCall would; false when no component has it.
bool CallMethodOn(GameObject& object, const std::string& component, const std::string& method);

template <>
struct FieldCodec<UiEvent> {
  static const char* Name() { return "list of {object, method}"; }
  static bool Read(const nlohmann::json& j, UiEvent& v, LoadContext& ctx, std::string& err);
  static bool ReadPlain(const nlohmann::json&, UiEvent&, std::string& err) {
    return err = "calls cannot be set here", false;
  }
  static nlohmann::json Write(const UiEvent& v);
};

}  // namespace engine
