/*
 * Turns script text into a list of prepared actions and plays them against a World, frame by
 * frame. Load runs each line's arguments through its command's prepare, so mistakes in them
 * surface before any action runs. The front end then alternates Advance, which runs actions until
 * one needs a frame, with StepWorld, which runs that frame and the check tied to it. Between calls
 * the runner holds a frame count, a repeating step or a pending check, and the first two decide
 * whether Advance reaches a new line. The command table is shared by all runners and must be
 * filled before Load.
 */
#include "engine/script/ScriptRunner.h"

#include "engine/content/Content.h"
#include "engine/core/DebugDraw.h"
#include "engine/core/World.h"
#include "engine/script/ScriptLibrary.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace engine {

namespace {

// The table is a local static, built on first use, so a registration made during static
// initialisation finds it ready.
std::map<std::string, ScriptCommand>& Commands() {
  static std::map<std::string, ScriptCommand> commands;
  return commands;
}

std::string Trim(const std::string& s) {
  // '\r' counts as blank because getline leaves it at the end of lines from a file with Windows
  // line ends.
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// Removes a trailing comment; a '#' inside a quoted string is kept.
std::string StripComment(const std::string& s) {
  bool quoted = false;
  for (size_t i = 0; i < s.size(); ++i) {
    // A quote after a backslash does not toggle, so in "a \" # b" the '#' still counts as quoted
    // and stays.
    if (s[i] == '"' && (i == 0 || s[i - 1] != '\\')) quoted = !quoted;
    if (s[i] == '#' && !quoted) return s.substr(0, i);
  }
  return s;
}

// A finite number written whole ("2", "0.5", "1e3"); "inf", "nan" and "1e400" are refused.
bool ParseNumber(const std::string& s, double& out) {
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, out);
  // from_chars stops at the first character it cannot use, so `ptr == end` is what refuses "2s".
  // "1e400" fails through ec, while "inf" parses and is caught by isfinite.
  return !s.empty() && ec == std::errc() && ptr == end && std::isfinite(out);
}

// A whole number written in digits only ("3", not "3.0" or "1e30"), within `max`.
bool ParseWhole(const std::string& s, long long max, long long& out) {
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, out);
  return !s.empty() && ec == std::errc() && ptr == end && out >= 0 && out <= max;
}

// Longest `wait` and `frames`: far past any test, and short of an overflow at any --dt.
constexpr double kMaxWaitSeconds = 1e9;
constexpr long long kMaxFrames = 1'000'000'000'000;

long long FramesFor(double seconds, float frameSeconds) {
  if (seconds <= 0) return 0;
  // Written as a negation so that a NaN dt lands here too, along with zero and negative ones; the
  // wait is then a single frame.
  if (!(frameSeconds > 0)) return 1;
  // A float dt is not exact (0.02f is 0.0199999996): a relative margin keeps "wait 1" at
  // 50 frames of 0.02 s instead of 51.
  double frames = std::ceil(seconds / double(frameSeconds) * (1.0 - 1e-6));
  if (frames < 1) return 1;
  // The cap comes before the cast because converting a double outside the range of long long is
  // undefined.
  if (frames > double(kMaxFrames)) return kMaxFrames;
  return (long long)frames;
}

// Splits "PATH EXPR" at the first space outside quotes.
bool SplitFirst(const std::string& args, std::string& first, std::string& rest) {
  bool quoted = false;
  for (size_t i = 0; i < args.size(); ++i) {
    // Quotes stay in both parts and only switch splitting off: `"Big Door".x 3` gives `"Big
    // Door".x` and `3`.
    if (args[i] == '"') quoted = !quoted;
    if ((args[i] == ' ' || args[i] == '\t') && !quoted) {
      first = args.substr(0, i);
      rest = Trim(args.substr(i + 1));
      return !rest.empty();
    }
  }
  return false;
}

}  // namespace

void ScriptRunner::RegisterCommand(const std::string& name, ScriptCommand command) {
  // Registering a name again replaces the earlier command. Lines already loaded keep the action
  // they were prepared with.
  Commands()[name] = std::move(command);
}

bool ScriptRunner::HasCommand(const std::string& name) { return Commands().count(name) > 0; }

// Ends the run for good: Advance returns false from here on. Pass a nonzero `code`, since Failed()
// looks only at exitCode.
void ScriptRunner::Fail(int line, const std::string& message, int code) {
  exitCode = code;
  finished = true;
  failure = fileName + ":" + std::to_string(line) + ": " + message;
}

// Prepares the lines in order and stops at the first bad one. A script with no commands loads
// successfully and finishes with status 0 on the first Advance.
bool ScriptRunner::Load(const std::string& text, const std::string& name) {
  fileName = name;
  lines.clear();
  next = 0;
  finished = false;
  exitCode = 0;
  hasStart = false;
  bool onlySetUpSoFar = true;
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    // Blank and comment lines are counted as well, so messages give the line as an editor shows
    // it.
    ++number;
    std::string line = Trim(StripComment(raw));
    if (line.empty()) continue;
    size_t space = line.find_first_of(" \t");
    std::string command = line.substr(0, space);
    std::string args = space == std::string::npos ? "" : Trim(line.substr(space + 1));
    auto it = Commands().find(command);
    if (it == Commands().end()) {
      Fail(number, "unknown command \"" + command + "\"", 2);
      return false;
    }
    using Place = ScriptCommand::Place;
    // The place rules depend on two flags: hasStart, and onlySetUpSoFar, which the first Anywhere
    // command clears. So `seed 1`, `start A`, `wait 1` passes, while `wait 1`, `start A` is
    // refused at the second line.
    Place place = it->second.place;
    std::string misplaced;
    if (place == Place::Start && hasStart) misplaced = "a script opens its run once";
    if (place == Place::Start && !onlySetUpSoFar) {
      misplaced = "it opens the run, so only seed, screen, language, data and outside lines may come before it";
    }
    if (place == Place::BeforeStart && hasStart) misplaced = "it must come before start";
    if (!misplaced.empty()) {
      Fail(number, command + ": " + misplaced, 2);
      return false;
    }
    // Set only after the checks above, or the first `start` would be refused as a second one.
    if (place == Place::Start) hasStart = true;
    if (place == Place::Anywhere) onlySetUpSoFar = false;
    Line entry{number, command, nullptr};
    std::string error;
    if (!it->second.prepare(args, entry.action, error)) {
      Fail(number, command + ": " + error, 2);
      return false;
    }
    lines.push_back(std::move(entry));
  }
  return true;
}

bool ScriptRunner::Uses(const std::string& command) const {
  return std::any_of(lines.begin(), lines.end(), [&](const Line& l) { return l.command == command; });
}

// Called once before each frame. A wait in progress is served first, then a repeating step, and
// only then new lines; commands that need no frame all run within one call.
bool ScriptRunner::Advance(World& world, float frameSeconds) {
  if (finished) return false;
  // For `frames 3` the call that reaches the line returns true with 2 left, the next two calls
  // count those down, and the fourth moves on to the next line.
  if (framesToWait > 0) {
    --framesToWait;
    return true;
  }
  // Reached only once the wait is used up, so a frame length given with WaitFrames holds for all
  // the frames of that wait.
  nextFrameSeconds.reset();
  auto handle = [&](CommandStep step, int line) -> bool {
    // True when the caller should return and run a frame.
    switch (step.kind) {
      case CommandStep::Kind::Done: return false;
      case CommandStep::Kind::WaitFrames:
        if (step.frames <= 0) return false;
        // Returning true already grants the first frame, hence one less to wait.
        framesToWait = step.frames - 1;
        nextFrameSeconds = step.frameSeconds;
        afterFrame = std::move(step.afterFrame);
        afterFrameLine = line;
        return true;
      case CommandStep::Kind::Repeat:
        if (step.repeat) repeating = std::move(step.repeat);
        repeatingLine = line;
        nextFrameSeconds = step.frameSeconds;
        return true;
      case CommandStep::Kind::Fail:
        Fail(line, step.message, step.exitCode);
        // True here means "stop running lines"; the callers return !finished, which Fail has just
        // made false.
        return true;
    }
    return false;
  };
  try {
    if (repeating) {
      CommandStep step = repeating();
      // Again() carries no function, so the current one is kept and called before the next frame.
      // Anything else ends it: Done falls through to the next lines in this same call, and a
      // Repeat with its own function takes over.
      if (step.kind != CommandStep::Kind::Repeat || step.repeat) {
        repeating = nullptr;
        if (handle(std::move(step), repeatingLine)) return !finished;
      } else {
        return true;
      }
    }
    while (next < lines.size()) {
      // `next` moves on before the action runs, so a line is never run twice, even when its action
      // asks for frames.
      Line& line = lines[next++];
      ScriptContext ctx{world, frameSeconds, line.number};
      if (handle(line.action(ctx), line.number)) return !finished;
    }
  } catch (const EvalError& e) {
    // `next` already points past the line that threw. This holds for a repeating step too, because
    // no later line starts until it is done.
    int line = next > 0 ? lines[next - 1].number : 0;
    Fail(line, e.message, 1);
    return false;
  }
  finished = true;
  return false;
}

void ScriptRunner::FrameDone() {
  if (!afterFrame || finished) return;
  // Moved out before it is called, so the check runs once, after the first frame of its wait. A
  // moved-from std::function has an unspecified state, hence the explicit nullptr.
  std::function<CommandStep()> check = std::move(afterFrame);
  afterFrame = nullptr;
  CommandStep step = check();
  if (step.kind == CommandStep::Kind::Fail) Fail(afterFrameLine, step.message, step.exitCode);
}

void ScriptRunner::StepWorld(World& world, float fallbackSeconds) {
  world.Step(FrameSeconds(fallbackSeconds));
  FrameDone();
}

void RegisterCoreCommands(ScriptLibrary& library) {
  library.Command("wait", {[](const std::string& args, ScriptCommand::Action& action, std::string& error) {
    double seconds;
    if (!ParseNumber(args, seconds) || seconds < 0 || seconds > kMaxWaitSeconds) {
      return error = "expected seconds from 0 to 1e9", false;
    }
    // The frame count is worked out when the line is reached, because the dt is known only from
    // the context.
    action = [seconds](ScriptContext& ctx) { return CommandStep::Frames(FramesFor(seconds, ctx.frameSeconds)); };
    return true;
  }});
  library.Command("frames", {[](const std::string& args, ScriptCommand::Action& action, std::string& error) {
    long long n;
    if (!ParseWhole(args, kMaxFrames, n)) return error = "expected a whole number of frames from 0 to 1e12", false;
    action = [n](ScriptContext&) { return CommandStep::Frames(n); };
    return true;
  }});
  library.Command("load", {[](const std::string& args, ScriptCommand::Action& action, std::string& error) {
    if (args.empty()) return error = "expected a scene name or number", false;
    std::string scene = args;
    if (scene.size() >= 2 && scene.front() == '"' && scene.back() == '"') scene = scene.substr(1, scene.size() - 2);
    action = [scene](ScriptContext& ctx) {
      long long number;
      // A leading '-' is sent down the number branch so that "-1" is reported as a bad scene
      // number rather than an unknown name.
      if (ParseWhole(scene, 1'000'000, number) || (!scene.empty() && scene.front() == '-')) {
        // The sign is tested first because `number` may be unset when parsing failed.
        if (scene.front() == '-' || number >= ctx.world.SceneCountInBuildList()) {
          return CommandStep::Fail("no scene number " + scene + " in the build list");
        }
        ctx.world.LoadScene(int(number));
      } else {
        const Content* content = ctx.world.GetContent();
        if (!content || !content->HasScene(scene)) return CommandStep::Fail("no scene named \"" + scene + "\"");
        ctx.world.LoadScene(scene);
      }
      return CommandStep::Frames(1);  // the load happens at the end of the next frame
    };
    return true;
  }});
  // The debug lines (F3 in the desktop game), for pictures of the sight rays and paths.
  library.Command("debuglines", {[](const std::string& args, ScriptCommand::Action& action, std::string& error) {
    if (args != "on" && args != "off") return error = "expected on or off", false;
    const bool on = args == "on";
    action = [on](ScriptContext&) {
      DebugDraw::SetEnabled(on);
      return CommandStep::Done();
    };
    return true;
  }});
  library.Command("set", {[](const std::string& args, ScriptCommand::Action& action, std::string& error) {
    std::string path, valueText;
    if (!SplitFirst(args, path, valueText)) return error = "expected a target and a value", false;
    // Actions are std::function objects, which must be copyable, so the lambda shares the parsed
    // expression instead of owning it alone.
    std::shared_ptr<Expression> value(ParseExpression(valueText, error).release());
    if (!value) return false;
    action = [path, value](ScriptContext& ctx) {
      // The value is computed each time the line runs, from the world as it is then; only the
      // parsing happened at load.
      AssignPath(ctx.world, path, value->Evaluate(ctx.world));
      return CommandStep::Done();
    };
    return true;
  }});
  library.Command("expect", {[](const std::string& args, ScriptCommand::Action& action, std::string& error) {
    std::shared_ptr<Expression> expr(ParseExpression(args, error).release());
    if (!expr) return false;
    std::string text = args;
    action = [expr, text](ScriptContext& ctx) {
      if (Truthy(expr->Evaluate(ctx.world))) return CommandStep::Done();
      return CommandStep::Fail("expect failed: " + text + DescribeSides(*expr, ctx.world));
    };
    return true;
  }});
  library.Command("print", {[](const std::string& args, ScriptCommand::Action& action, std::string& error) {
    std::shared_ptr<Expression> expr(ParseExpression(args, error).release());
    if (!expr) return false;
    action = [expr](ScriptContext& ctx) {
      std::printf("%d: %s = %s\n", ctx.line, expr->Text().c_str(), ValueToString(expr->Evaluate(ctx.world)).c_str());
      // Flushed at once so the output is visible even if the run ends abruptly later.
      std::fflush(stdout);
      return CommandStep::Done();
    };
    return true;
  }});
}

}  // namespace engine
