/*
 * Runs the calls and listeners of an interface event and converts the calls to and from JSON. Read
 * checks each item's form at once and leaves finding its object to a deferred callback, which
 * fills in UiCall::object. Invoke then looks the method up anew by name on every run, through the
 * same FindMethodOwner that loading used, so the two agree on which component is meant. Listeners
 * exist only in code and are not written out.
 */
#include "engine/ui/UiEvent.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

namespace {

// The component of `object` that binds `method` (of type `component` when given).
Component* FindMethodOwner(GameObject& object, const std::string& component, const std::string& method,
                           const MethodInfo** found) {
  // The first match in component order wins; found is set only along with a non-null result.
  for (auto& c : object.Components()) {
    const TypeInfo* type = c->Type();
    if (!type || (!component.empty() && type->name != component)) continue;
    if (const MethodInfo* m = type->FindMethod(method)) {
      *found = m;
      return c.get();
    }
  }
  return nullptr;
}

std::string ComponentNames(const GameObject& object) {
  std::string out;
  for (auto& c : object.Components()) {
    if (!c->Type()) continue;
    if (!out.empty()) out += ", ";
    out += c->Type()->name;
  }
  return out.empty() ? "none" : out;
}

}  // namespace

bool CallMethodOn(GameObject& object, const std::string& component, const std::string& method) {
  const MethodInfo* info = nullptr;
  Component* owner = FindMethodOwner(object, component, method, &info);
  if (!owner) return false;
  info->call(*owner);
  return true;
}

void UiEvent::Invoke() const {
  // Copies: a call may change this event (a panel that rebinds its buttons) or free objects.
  std::vector<UiCall> callsNow = calls;
  for (const UiCall& call : callsNow) {
    GameObject* target = call.object.Get();
    if (!target) continue;
    if (!CallMethodOn(*target, call.component, call.method)) {
      Log::Once(LogLevel::Warning, "uicall:" + target->Name() + "." + call.method,
                "button call: object \"" + target->Name() + "\" has no method " + call.method);
    }
  }
  // Gathered after the calls have run, so a listener whose owner a call freed is left out. The
  // actions are copied since one may add or remove listeners while they run.
  std::vector<std::function<void()>> actions;
  for (const Listener& l : listeners) {
    if (l.owner) actions.push_back(l.action);
  }
  for (auto& a : actions) a();
}

int UiEvent::AddListener(Component* owner, std::function<void()> action) {
  // Listeners whose owner is gone are swept out here, so ListenerCount may include them until the
  // next add.
  listeners.erase(std::remove_if(listeners.begin(), listeners.end(), [](const Listener& l) { return !l.owner; }),
                  listeners.end());
  // Ids are not reused: removing listener 2 and adding another gives 3 or higher.
  int id = nextId++;
  listeners.push_back({id, Ref<Component>(owner), std::move(action)});
  return id;
}

void UiEvent::RemoveListener(int id) {
  listeners.erase(std::remove_if(listeners.begin(), listeners.end(), [id](const Listener& l) { return l.id == id; }),
                  listeners.end());
}

bool FieldCodec<UiEvent>::Read(const nlohmann::json& j, UiEvent& v, LoadContext& ctx, std::string& err) {
  if (!j.is_array()) return err = "expected a list of {\"object\": NAME, \"method\": NAME}", false;
  v.calls.clear();
  // Sized once, up front: the deferred callbacks below keep pointers to these elements, so the
  // list must not be resized before they have run.
  v.calls.resize(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    const nlohmann::json& item = j[i];
    std::string at = "item " + std::to_string(i) + ": ";
    if (!item.is_object()) return err = at + "expected {\"object\": NAME, \"method\": NAME}", false;
    for (auto it = item.begin(); it != item.end(); ++it) {
      const std::string& key = it.key();
      // Keys that begin with // are comments and may hold any value.
      if (key != "object" && key != "method" && key != "component" && key.rfind("//", 0) != 0) {
        return err = at + "unknown key \"" + key + "\"", false;
      }
      if (key.rfind("//", 0) != 0 && !it->is_string()) return err = at + "\"" + key + "\" must be a string", false;
    }
    // The loop above has made sure these are strings, so get cannot throw.
    if (!item.contains("object") || item["object"].get<std::string>().empty()) {
      return err = at + "needs an \"object\"", false;
    }
    if (!item.contains("method") || item["method"].get<std::string>().empty()) {
      return err = at + "needs a \"method\"", false;
    }
    UiCall& call = v.calls[i];
    call.method = item["method"].get<std::string>();
    if (item.contains("component")) {
      call.component = item["component"].get<std::string>();
      // With a named type the method can be checked now; without one it takes the found object's
      // components.
      const TypeInfo* type = Types().Find(call.component);
      if (!type) return err = at + "unknown component type \"" + call.component + "\"", false;
      if (!type->FindMethod(call.method)) {
        return err = at + call.component + " has no button-callable method \"" + call.method + "\"", false;
      }
    }
    UiCall* target = &call;
    std::string where = at;
    ctx.DeferReference(item["object"].get<std::string>(), [target, where](GameObject* found, std::string& e) {
      const MethodInfo* info = nullptr;
      if (!FindMethodOwner(*found, target->component, target->method, &info)) {
        e = where + "object \"" + found->Name() + "\" has no button-callable method \"" + target->method +
            "\" (components: " + ComponentNames(*found) + ")";
        return false;
      }
      target->object = found;
      return true;
    });
  }
  return true;
}

nlohmann::json FieldCodec<UiEvent>::Write(const UiEvent& v) {
  nlohmann::json out = nlohmann::json::array();
  for (const UiCall& c : v.calls) {
    nlohmann::json item = {{"object", c.object ? nlohmann::json(c.object->Name()) : nlohmann::json(nullptr)},
                           {"method", c.method}};
    // Left out when empty, which stands for the first component with the method.
    if (!c.component.empty()) item["component"] = c.component;
    out.push_back(std::move(item));
  }
  return out;
}

}  // namespace engine
