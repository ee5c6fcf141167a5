/*
 * Parsing a `key` line only checks its words and stores an action; the key state changes when that
 * action runs. An action for down or up ends at once, while a timed press returns a step that is
 * asked again between frames, counts them, releases the key and lets one more frame see the
 * release.
 */
#include "engine/script/InputCommands.h"

#include "engine/script/ScriptLibrary.h"

#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/script/Expression.h"
#include "engine/script/ScriptRunner.h"

#include <cmath>
#include <sstream>

namespace engine {

namespace {

// Relies on the keys being numbered from 0 without gaps, with Count after the last one.
std::string KeyNameList() {
  std::string names;
  for (int k = 0; k < int(Key::Count); ++k) names += std::string(k ? ", " : "") + KeyName(Key(k));
  return names;
}

}  // namespace

void RegisterInputCommands(ScriptLibrary& library) {
  library.Function("cursorlocked", {0, [](World&, const std::vector<TargetPattern>&) {
    return nlohmann::json(Cursor::Locked());
  }});

  library.Command("key", {[](const std::string& args, ScriptCommand::Action& action, std::string& error) {
    std::istringstream in(args);
    std::string name, rest;
    float seconds = 0;
    if (!(in >> name)) return error = "expected a key name: " + KeyNameList(), false;
    std::optional<Key> key = KeyFromName(name);
    if (!key) return error = "unknown key \"" + name + "\"; known: " + KeyNameList(), false;
    std::string second;
    if (in >> second && (second == "down" || second == "up")) {
      if (in >> rest) return error = "expected: key NAME down|up", false;
      // Only the press or only the release, taking no frame (recordings write keys so).
      action = [key = *key, down = second == "down"](ScriptContext&) {
        Input::SetKey(key, down);
        return CommandStep::Done();
      };
      return true;
    }
    if (!second.empty()) {
      std::istringstream number(second);
      // The eof test refuses trailing characters: "0.5s" yields 0.5 but leaves the "s" unread.
      if (!(number >> seconds) || !number.eof()) return error = "expected seconds, down or up after the key name", false;
    }
    if ((in >> rest) || !std::isfinite(seconds) || seconds < 0) {
      return error = "expected: key NAME [SECONDS] or key NAME down|up", false;
    }
    action = [key = *key, seconds](ScriptContext& ctx) {
      Input::SetKey(key, true);
      // Rounds up to whole frames; the small margin stops float error from adding one, so 0.1 s at
      // 0.02 s a frame stays 5 even if the division gives slightly more.
      int held = seconds > 0 ? int(std::ceil(seconds / ctx.frameSeconds - 1e-4f)) : 0;
      if (held == 0) {
        // Down and up again before the next frame reads them.
        Input::SetKey(key, false);
        return CommandStep::Frames(1);
      }
      int ran = 1;  // the first frame runs before the step is first asked
      bool released = false;
      return CommandStep::Each([key, held, ran, released]() mutable {
        if (released) return CommandStep::Done();
        // With held = 3, the first two asks let frames two and three run, the third releases the
        // key for a last frame, and the fourth ends the command.
        if (ran++ < held) return CommandStep::Again();
        Input::SetKey(key, false);
        released = true;
        return CommandStep::Again();
      });
    };
    return true;
  }});
}

}  // namespace engine
