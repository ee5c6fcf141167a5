/*
 * Lets a script work the interface as a player would, by feeding pointer events to Input, and also
 * call methods and take screenshots. Arguments are parsed at load, while objects are looked up
 * when the line runs. Gestures that need several frames return CommandStep::Each with a mutable
 * lambda, whose captured counters or flags carry the progress from one frame to the next. `ui`
 * first checks that the press would reach its target, so a hidden or covered control fails the
 * script with a reason.
 */
#include "engine/script/UiCommands.h"

#include "engine/script/ScriptLibrary.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Screenshot.h"
#include "engine/script/Expression.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

#include <cmath>
#include <sstream>

namespace engine {

namespace {

// Scripts press with the mouse's pointer id.
constexpr int kScriptPointer = 0;
// Frames the movement of a `drag` is spread over; the press and the release take one more frame
// each, eight in all.
constexpr int kDragFrames = 6;
// A capture happens after the next drawn frame; a few frames of slack before giving up.
constexpr int kScreenshotFrames = 10;

std::string Unquote(const std::string& s) {
  // Needs two characters, so a lone quote is left as it is.
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
  return s;
}

std::string Describe(const Vec2& p) {
  std::ostringstream out;
  out << "(" << std::lround(p.x) << ", " << std::lround(p.y) << ")";
  return out.str();
}

// Why NAME cannot be clicked now, or "" when it can; `point` gets the press position.
std::string CheckClickable(World& world, GameObject* obj, const std::string& name, Vec2& point) {
  if (!obj) return "no object " + name;
  if (!obj->ActiveInHierarchy()) return name + " is inactive";
  EventSystem* events = EventSystem::Of(world);
  if (!events) return "no interface event system is installed";
  // Laid out before the rectangle is read and the raycast made below, so both work from current
  // positions.
  events->Layout();
  auto* rect = obj->GetComponent<RectTransform>();
  if (!rect) return name + " is not an interface element (no RectTransform)";
  if (auto* s = obj->GetComponent<Selectable>(); s && !s->interactable) return name + " is not interactable";
  // Handlers are compared rather than objects: the raycast may hit a child, such as a label, whose
  // presses go to the same control.
  GameObject* wanted = EventSystem::HandlerFor(obj);
  if (!wanted) return name + " does not take presses (no control or behaviour on it or above it)";
  point = rect->ScreenRect().Center();
  GameObject* hit = events->RaycastAt(point);
  if (!hit) return name + " is not under the pointer at " + Describe(point) + " (no raycast target there)";
  GameObject* handler = EventSystem::HandlerFor(hit);
  if (handler != wanted) {
    // When nothing handles presses on the covering object, the message names that object itself.
    return name + " is covered at " + Describe(point) + " by " + (handler ? handler->Name() : hit->Name());
  }
  return "";
}

}  // namespace

void RegisterUiCommands(ScriptLibrary& library) {
  // `selected`: the name of the control last pressed ("" when none); `overui`: whether the
  // mouse (pointer 0) is over an interface element.
  library.Function("selected", {0, [](World& world, const std::vector<TargetPattern>&) {
    // With no event system the result is an empty name, not an error.
    EventSystem* events = EventSystem::Of(world);
    GameObject* selected = events ? events->SelectedObject() : nullptr;
    return nlohmann::json(selected ? selected->Name() : std::string());
  }});
  library.Function("overui", {0, [](World& world, const std::vector<TargetPattern>&) {
    EventSystem* events = EventSystem::Of(world);
    return nlohmann::json(events && events->IsPointerOverUI(kScriptPointer));
  }});

  library.Command("ui", {[](const std::string& args, ScriptCommand::Action& action, std::string& error) {
    TargetPattern target;
    if (args.empty()) return error = "expected the name of a button", false;
    if (!ParseTarget(args, target, error)) return false;
    action = [target](ScriptContext& ctx) {
      Vec2 point;
      // A target that resolves to null is passed on as it is; CheckClickable reports it.
      std::string problem = CheckClickable(ctx.world, ResolveTarget(ctx.world, target), target.ToString(), point);
      if (!problem.empty()) return CommandStep::Fail("ui: " + problem);
      Input::PointerDown(kScriptPointer, point);
      bool released = false;
      // The press is seen by one frame and the release by the next, and only then does the script
      // go on. Setting both before one frame would leave no frame with the pointer held.
      return CommandStep::Each([point, released]() mutable {
        if (released) return CommandStep::Done();
        Input::PointerUp(kScriptPointer, point);
        released = true;
        return CommandStep::Again();
      });
    };
    return true;
  }});

  library.Command("call", {[](const std::string& args, ScriptCommand::Action& action, std::string& error) {
    // "call OBJECT METHOD": the method is the last word, the object everything before it.
    size_t space = args.find_last_of(' ');
    if (space == std::string::npos) return error = "expected an object and a method", false;
    std::string method = args.substr(space + 1);
    TargetPattern target;
    // Drops the whole run of spaces before the method: `Big Door  Open` gives the target `Big
    // Door` and the method `Open`.
    if (!ParseTarget(args.substr(0, args.find_last_not_of(' ', space) + 1), target, error)) return false;
    action = [target, method](ScriptContext& ctx) {
      GameObject& object = RequireTarget(ctx.world, target);
      // Whether the method exists can only be checked here, once the object is known, so a wrong
      // name fails the run and not the load.
      if (!CallMethodOn(object, "", method)) {
        return CommandStep::Fail("call: \"" + object.Name() + "\" has no button-callable method " + method);
      }
      return CommandStep::Done();
    };
    return true;
  }});

  library.Command("drag", {[](const std::string& args, ScriptCommand::Action& action, std::string& error) {
    std::istringstream in(args);
    float dx = 0, dy = 0;
    std::string rest;
    // The extra read into `rest` must fail, which refuses a third word as in `drag 10 20 5`.
    if (!(in >> dx >> dy) || (in >> rest) || !std::isfinite(dx) || !std::isfinite(dy)) {
      return error = "expected two numbers: DX DY (pixels)", false;
    }
    Vec2 delta(dx, dy);
    action = [delta](ScriptContext& ctx) {
      // The drag starts at the centre of the screen, unless an object named TouchField with a
      // RectTransform exists; then it starts at that object's centre.
      Vec2 start(float(ctx.world.screen.width) * 0.5f, float(ctx.world.screen.height) * 0.5f);
      if (GameObject* field = ctx.world.Find("TouchField")) {
        if (EventSystem* events = EventSystem::Of(ctx.world)) events->Layout();
        if (auto* rect = field->GetComponent<RectTransform>()) start = rect->ScreenRect().Center();
      }
      Input::PointerDown(kScriptPointer, start);
      int step = 0;
      return CommandStep::Each([start, delta, step]() mutable {
        ++step;
        if (step <= kDragFrames) {
          // Each position is taken from the start, not added to the last one, so rounding does not
          // build up. `drag 60 0` moves to 10, 20 and so on up to 60.
          Input::PointerMove(kScriptPointer, start + delta * (float(step) / float(kDragFrames)));
          return CommandStep::Again();
        }
        if (step == kDragFrames + 1) {
          // Released where the last move ended, so letting go adds no movement.
          Input::PointerUp(kScriptPointer, start + delta);
          return CommandStep::Again();
        }
        // Done comes one call after the release, so a frame has run with the pointer up before the
        // next line.
        return CommandStep::Done();
      });
    };
    return true;
  }});

  library.Command("screenshot", {[](const std::string& args, ScriptCommand::Action& action, std::string& error) {
    std::string file = Unquote(args);
    if (file.empty()) return error = "expected a file name", false;
    action = [file](ScriptContext&) {
      std::string problem;
      if (!Screenshot::Request(file, problem)) return CommandStep::Fail("screenshot: " + problem);
      int waited = 0;
      return CommandStep::Each([file, waited]() mutable {
        // `waited` grows only while the capture is pending. The request itself is followed by one
        // frame and this line grants ten more, so the script gives up after eleven.
        if (Screenshot::Pending() && ++waited <= kScreenshotFrames) return CommandStep::Again();
        if (Screenshot::Pending()) return CommandStep::Fail("screenshot " + file + ": no frame was drawn");
        // Once nothing is pending, a non-empty Result is taken as the error text.
        if (!Screenshot::Result().empty()) return CommandStep::Fail("screenshot " + file + ": " + Screenshot::Result());
        return CommandStep::Done();
      });
    };
    return true;
  }});
}

}  // namespace engine
