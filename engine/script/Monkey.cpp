/*
 * Plays random input frame by frame and tests the registered invariants after each frame.
 * BeforeFrame continues the current action, or has StartAction roll a new one, which either queues
 * raw input steps or loads a single script line, never both. AfterFrame must follow each frame,
 * because it advances the frame count that Note stamps on actions and then runs the checks. The
 * checks live in one table shared by all monkeys, while the random generator, queue and action
 * history belong to each monkey.
 */
#include "engine/script/Monkey.h"

#include "engine/content/Content.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

#include <algorithm>
#include <map>

namespace engine {

namespace {

constexpr size_t kRecentActions = 12;

// Created on first use, so modules may register checks before any monkey exists. The map is
// ordered by name, which fixes the order in which checks run.
std::map<std::string, Monkey::Check>& Invariants() {
  static std::map<std::string, Monkey::Check> checks;
  return checks;
}

// Disabled components and those without a type do not count, and the type's own name has to match
// one of the given names.
bool HasComponentNamed(const GameObject& obj, std::initializer_list<const char*> names) {
  for (auto& c : obj.Components()) {
    if (!c->Type() || !c->Enabled()) continue;
    for (const char* n : names) {
      if (c->Type()->name == n) return true;
    }
  }
  return false;
}

// A name a script line can quote.
bool Quotable(const std::string& name) { return !name.empty() && name.find('"') == std::string::npos; }

// Destroy takes effect at the end of the frame: after it, nothing destroyed may be left.
std::string DestroyedObjectsAreGone(World& world) {
  for (GameObject* o : world.AllObjects()) {
    if (o->IsDestroyPending()) return "\"" + o->Name() + "\" was destroyed but is still in the world";
    // Looks the name up as well, since a lookup could still return a destroyed object that the
    // list no longer holds. Finding another live object of the same name is fine.
    if (GameObject* found = world.Find(o->Name()); found && found->IsDestroyPending()) {
      return "Find(\"" + o->Name() + "\") reaches a destroyed object";
    }
  }
  return "";
}

}  // namespace

// Registering a name again replaces its check, so constructing several monkeys does not run the
// built-in one twice.
void Monkey::AddInvariant(const std::string& name, Check check) { Invariants()[name] = std::move(check); }

Monkey::Monkey(uint64_t seed) : seed(seed), random(seed) {
  AddInvariant("destroyed objects are gone", DestroyedObjectsAreGone);
}

// The stamp is the number of frames finished so far: an action chosen before the first frame reads
// "frame 0", while a failure found after that frame reads "frame 1".
void Monkey::Note(const std::string& what) {
  recent.push_back("frame " + std::to_string(frame) + ": " + what);
  if (recent.size() > kRecentActions) recent.pop_front();
}

// The line is noted before it is loaded, so even one that fails to load shows up among the last
// actions. On failure no script is left, and BeforeFrame can choose something else.
bool Monkey::RunScriptLine(const std::string& line) {
  script = std::make_unique<ScriptRunner>();
  Note(line);
  if (!script->Load(line + "\n", "monkey")) {
    script.reset();
    return false;
  }
  return true;
}

// One call may try several actions, because a script can end without needing a frame and a pick
// can find no object. The limit of 8 keeps a scene with little to act on from looping forever; the
// frame then simply runs without new input. An action started on the last attempt begins before
// the next frame.
void Monkey::BeforeFrame(World& world, float frameSeconds) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    if (script) {
      if (script->Advance(world, frameSeconds)) return;  // the line wants this frame
      script.reset();  // done, or refused (a hidden target, a path that does not reach)
    }
    if (!steps.empty()) {
      // Taken off the queue before it runs, and followed by a return, so each step gets a frame of
      // its own.
      auto step = std::move(steps.front());
      steps.pop_front();
      step(world);
      return;
    }
    StartAction(world);
  }
}

void Monkey::StartAction(World& world) {
  // Also counts rolls that find nothing to act on.
  ++actions;
  // The distribution includes both ends, hence n - 1; n must be at least 1. Every choice draws
  // from the same generator, so adding, dropping or reordering a draw changes all later play for a
  // given seed.
  auto chance = [this](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  auto number = [this](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  // At least 1, so that the ranges drawn from below are not empty when the screen has no size.
  const float width = float(std::max(world.screen.width, 1));
  const float height = float(std::max(world.screen.height, 1));
  auto somewhere = [&] { return Vec2(number(0, width), number(0, height)); };
  // Empty steps use up frames while the input set before them stays as it is. A tap with frames =
  // 5 queues seven steps: down, five empty ones, up.
  auto hold = [this](int frames) {
    for (int i = 0; i < frames; ++i) steps.push_back([](World&) {});
  };
  // A random active object that passes `accept`, or "" when there is none.
  auto pick = [&](const std::function<bool(const GameObject&)>& accept) {
    std::vector<std::string> names;
    for (GameObject* o : world.AllObjects()) {
      if (o->ActiveInHierarchy() && Quotable(o->Name()) && accept(*o)) names.push_back(o->Name());
    }
    // Returns a name rather than a pointer, so nothing dangles if the object goes away; the script
    // line resolves it again and may reach another object of that name. The empty case must come
    // first, as chance needs at least 1.
    return names.empty() ? std::string() : names[size_t(chance(int(names.size())))];
  };
  auto hasCollider = [](const GameObject& o) {
    return HasComponentNamed(o, {"BoxCollider", "SphereCollider", "CapsuleCollider", "CylinderCollider",
                                 "MeshCollider"});
  };

  // Each bound is the running total of the shares in percent: a roll of 35 passes 22 and 32 and
  // lands below 37, so it is a two-finger touch, which has 5 in 100.
  int roll = chance(100);
  if (roll < 22) {
    Vec2 at = somewhere();
    int frames = 1 + chance(20);
    Note("tap at (" + std::to_string(int(at.x)) + ", " + std::to_string(int(at.y)) + ") for " +
         std::to_string(frames) + " frames");
    steps.push_back([at](World&) { Input::PointerDown(0, at); });
    hold(frames);
    steps.push_back([at](World&) { Input::PointerUp(0, at); });
  } else if (roll < 32) {
    Vec2 from = somewhere(), to = somewhere();
    int frames = 2 + chance(30);
    Note("drag over " + std::to_string(frames) + " frames");
    steps.push_back([from](World&) { Input::PointerDown(0, from); });
    // Counts from 1 so that the last move reaches the end point before the finger lifts there;
    // with 4 frames the moves fall at 1/4, 1/2, 3/4 and 1.
    for (int i = 1; i <= frames; ++i) {
      Vec2 p = from + (to - from) * (float(i) / float(frames));
      steps.push_back([p](World&) { Input::PointerMove(0, p); });
    }
    steps.push_back([to](World&) { Input::PointerUp(0, to); });
  } else if (roll < 37) {
    // da and db are offsets to further random screen points, so both fingers stay on screen all
    // the way: from x = 100 to a drawn 500, da.x is 400 and the halfway point is 300.
    Vec2 a = somewhere(), b = somewhere(), da = somewhere() - a, db = somewhere() - b;
    int frames = 2 + chance(20);
    Note("two fingers over " + std::to_string(frames) + " frames");
    // Both fingers go down in one step, so the same frame sees them together.
    steps.push_back([a, b](World&) {
      Input::PointerDown(0, a);
      Input::PointerDown(1, b);
    });
    for (int i = 1; i <= frames; ++i) {
      float f = float(i) / float(frames);
      steps.push_back([=](World&) {
        Input::PointerMove(0, a + da * f);
        Input::PointerMove(1, b + db * f);
      });
    }
    steps.push_back([a, b, da, db](World&) {
      Input::PointerUp(0, a + da);
      Input::PointerUp(1, b + db);
    });
  } else if (roll < 47) {
    Vec2 stick(number(-1, 1), number(-1, 1));
    int frames = 10 + chance(120);
    Note("joystick (" + std::to_string(stick.x) + ", " + std::to_string(stick.y) + ") for " +
         std::to_string(frames) + " frames");
    steps.push_back([stick](World&) { Input::SetScriptedJoystick(stick); });
    hold(frames);
    // Clears the scripted stick instead of centring it; without this step the push would last into
    // the following actions.
    steps.push_back([](World&) { Input::SetScriptedJoystick(std::nullopt); });
  } else if (roll < 52) {
    Note("jump");
    // Press and release are separate steps, so one whole frame runs with the key down.
    steps.push_back([](World&) { Input::SetKey(Key::Space, true); });
    steps.push_back([](World&) { Input::SetKey(Key::Space, false); });
  } else if (roll < 67) {
    std::string name = pick([](const GameObject& o) { return HasComponentNamed(o, {"Button", "Toggle", "Slider"}); });
    if (!name.empty()) RunScriptLine("ui \"" + name + "\"");
  } else if (roll < 82) {
    std::string name = pick(hasCollider);
    if (!name.empty()) RunScriptLine("tap \"" + name + "\"");
  } else if (roll < 90) {
    std::string name = pick(hasCollider);
    // Gives the walk 3 to 12 seconds; without a number the command would set its own limit of 15
    // seconds or more.
    if (!name.empty()) RunScriptLine("walk \"" + name + "\" " + std::to_string(3 + chance(10)));
  } else if (roll < 91) {
    const Content* content = world.GetContent();
    std::vector<std::string> scenes = content ? content->SceneNames() : std::vector<std::string>{};
    if (!scenes.empty()) RunScriptLine("load \"" + scenes[size_t(chance(int(scenes.size())))] + "\"");
  } else {
    int frames = 5 + chance(60);
    Note("idle for " + std::to_string(frames) + " frames");
    hold(frames);
  }
}

std::string Monkey::AfterFrame(World& world) {
  ++frame;
  // Stops at the first failing check in name order, so later ones are not run for this frame.
  for (auto& [name, check] : Invariants()) {
    std::string problem = check(world);
    if (problem.empty()) continue;
    std::string message = "frame " + std::to_string(frame) + " (seed " + std::to_string(seed) + ", scene \"" +
                          world.ActiveScene().name + "\"): " + name + ": " + problem + "\nlast actions:";
    // Oldest first, as Note appends at the back.
    for (const std::string& r : recent) message += "\n  " + r;
    return message;
  }
  return "";
}

}  // namespace engine
