#pragma once
// Plays a headless script: one command a line, '#' starts a comment.
//   wait SECONDS | frames N | load SCENE | set PATH EXPR | expect EXPR | print EXPR
// Engine modules add their own commands (teleport, walk, tap, ...) with RegisterCommand.
// A failed expect ends the run with status 1; an unknown command or a syntax error, found
// before anything runs, with status 2. Both name the line.
#include "engine/script/Expression.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class World;

// What a command asks of the frames that follow.
struct CommandStep {
  enum class Kind { Done, WaitFrames, Repeat, Fail } kind = Kind::Done;
  long long frames = 0;                 // WaitFrames
  std::function<CommandStep()> repeat;  // Repeat: called before each frame until it is done
  std::string message;                  // Fail
  int exitCode = 1;
  // WaitFrames, Repeat: the next frame runs for this many seconds instead of the runner's dt.
  std::optional<float> frameSeconds;
  // WaitFrames: runs right after that frame's step, before anything else (drawing) touches the
  // world; a Fail ends the script there.
  std::function<CommandStep()> afterFrame;

  static CommandStep Done() { return {}; }
  static CommandStep Frames(long long n) { CommandStep s; s.kind = Kind::WaitFrames; s.frames = n; return s; }
  // `step` runs before every frame: return Done() to finish, Fail(...) to fail, or Again().
  static CommandStep Each(std::function<CommandStep()> step) {
    CommandStep s;
    s.kind = Kind::Repeat;
    s.repeat = std::move(step);
    return s;
  }
  static CommandStep Again() { CommandStep s; s.kind = Kind::Repeat; return s; }
  CommandStep&& Lasting(float seconds) && {
    frameSeconds = seconds;
    return std::move(*this);
  }
  CommandStep&& Then(std::function<CommandStep()> check) && {
    afterFrame = std::move(check);
    return std::move(*this);
  }
  static CommandStep Fail(std::string message, int exitCode = 1) {
    CommandStep s;
    s.kind = Kind::Fail;
    s.message = std::move(message);
    s.exitCode = exitCode;
    return s;
  }
};

struct ScriptContext {
  World& world;
  float frameSeconds;  // the runner's dt
  int line;
};

// A command: `prepare` checks the arguments when the script is loaded (false + error for a
// syntax error) and returns the action run when the line is reached.
struct ScriptCommand {
  using Action = std::function<CommandStep(ScriptContext&)>;
  std::function<bool(const std::string& args, Action& action, std::string& error)> prepare;
  // Where the command may stand relative to `start` (the line that opens a recorded run).
  enum class Place {
    Anywhere,           // after `start`, if the script has one
    SetUp,              // also before it: seed, screen, language, outside
    BeforeStart,        // only before it: data
    Start,              // `start` itself: at most once
  } place = Place::Anywhere;
};

class ScriptRunner {
 public:
  static void RegisterCommand(const std::string& name, ScriptCommand command);
  static bool HasCommand(const std::string& name);

  // Parses the whole script. False with exit status 2 and a message naming the line.
  bool Load(const std::string& text, const std::string& fileName);

  // Runs commands until one must wait for frames. Returns true while the script wants more
  // frames; false when it finished or failed.
  bool Advance(World& world, float frameSeconds);
  // The length of the frame the script asked for last (a recorded frame's own time step), or
  // `fallback`, the runner's dt.
  float FrameSeconds(float fallback) const { return nextFrameSeconds.value_or(fallback); }
  // Right after the frame the script asked for: what its command checks then.
  void FrameDone();
  // The frame the script asked for (of FrameSeconds(fallback)), then FrameDone: what a front
  // end runs each time Advance asks for a frame.
  void StepWorld(World& world, float fallbackSeconds);

  // The script opens its run itself with `start SCENE`: the front end loads no scene first.
  bool StartsItsOwnScene() const { return hasStart; }
  // Whether any line runs `command` ("data", "outside", ...).
  bool Uses(const std::string& command) const;

  bool Finished() const { return finished; }
  bool Failed() const { return exitCode != 0; }
  int ExitCode() const { return exitCode; }
  const std::string& FailureMessage() const { return failure; }

 private:
  struct Line {
    int number;
    std::string command;
    ScriptCommand::Action action;
  };
  void Fail(int line, const std::string& message, int code);

  std::string fileName;
  std::vector<Line> lines;
  size_t next = 0;
  long long framesToWait = 0;
  std::function<CommandStep()> repeating;
  int repeatingLine = 0;
  std::optional<float> nextFrameSeconds;
  std::function<CommandStep()> afterFrame;
  int afterFrameLine = 0;
  bool hasStart = false;
  bool finished = false;
  int exitCode = 0;
  std::string failure;
};

class ScriptLibrary;
// The built-in commands above (wait, frames, load, set, expect, print).
void RegisterCoreCommands(ScriptLibrary& library);

}  // namespace engine
