/*
 * Turns the program's arguments into an Options value and decides whether the program goes on.
 * ReadArguments is the way in for a main function: it hands the arguments to ParseCommandLine,
 * prints the error with the usage, the help or the version, and returns the matching status.
 * Parsing is strict: a number has to fill its whole argument, and the first mistake ends it.
 * Conflicts between options are tested last, so their order on the line does not matter.
 */
#include "app/CommandLine.h"

#include "engine/render/RenderScale.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace app {

namespace {

// A finite number; "nan", "inf" and "1e400" are not.
bool ToNumber(const std::string& s, double& out) {
  const char* end = s.data() + s.size();
  // from_chars ignores the locale and takes no leading blank or plus sign. Requiring ptr to reach
  // the end refuses "5s", and "1e400" comes back as out of range. The output may have been written
  // even when the answer is false, as for "nan".
  auto [ptr, ec] = std::from_chars(s.data(), end, out);
  return !s.empty() && ec == std::errc() && ptr == end && std::isfinite(out);
}

// A whole number in digits, without converting through a double ("1e30" is not one).
template <class Int>
bool ToWhole(const std::string& s, Int& out) {
  const char* end = s.data() + s.size();
  // An unsigned Int takes no minus sign, so "-1" is refused as a seed; "1.5" stops at the point
  // and fails the end test; a number too large for Int fails through ec.
  auto [ptr, ec] = std::from_chars(s.data(), end, out);
  return !s.empty() && ec == std::errc() && ptr == end;
}

}  // namespace

// A new option has to be added by hand here, in HelpText and in the parser's chain; nothing ties
// the three together.
const char* UsageText() {
  return "usage: panselhill [--headless] [--scene NAME|NUMBER] [--seed N] [--dt SECONDS]\n"
         "                  [--data-dir DIR] [--content DIR] [--script FILE] [--log FILE]\n"
         "                  [--frames N] [--offline] [--online] [--screenshot FILE]\n"
         "                  [--fullscreen] [--size WxH] [--render-scale S|auto] [--record FILE]\n"
         "                  [--check-content] [--monkey SECONDS] [--version] [--timings MS]\n";
}

const char* HelpText() {
  // Begins with a blank line because it is printed straight after the usage lines. The defaults in
  // brackets are plain text: 1/60 repeats the value of dt in Options and has to change with it.
  return "\n"
         "Plays Panselhill in a window, or without one with --headless (panselhill-headless\n"
         "always runs without one).\n"
         "\n"
         "  --scene NAME|NUMBER  start in that scene (by name or build number) instead of the\n"
         "                       loading screen; --scene level1 starts chapter 1\n"
         "  --size WxH           the window's size in pixels, e.g. --size 1600x900 (remembered)\n"
         "  --fullscreen         start in full screen (F11 switches at any time)\n"
         "  --render-scale S     draw the 3D picture at S (0.5 to 1) of the window's size and\n"
         "                       scale it up, the interface at full size; auto holds 60\n"
         "                       frames per second (remembered)\n"
         "  --data-dir DIR       keep progress and settings in DIR instead of the user's data\n"
         "                       folder ($XDG_DATA_HOME/panselhill, by default\n"
         "                       ~/.local/share/panselhill)\n"
         "  --offline            play as if the network were away\n"
         "  --online             play as if the network were there, whatever the machine says\n"
         "  --headless           run without a window or sound, for scripts and tests\n"
         "  --record FILE        write down everything of this session as a script that\n"
         "                       replays it (attach it to a bug report); the file grows as\n"
         "                       you play and survives a crash\n"
         "  --script FILE        play a script (docs/scripting.md), or replay a recording:\n"
         "                       panselhill --headless --script FILE\n"
         "  --log FILE           write what a player would notice, as JSON lines\n"
         "  --seed N             the random source's seed, for runs that repeat exactly\n"
         "  --dt SECONDS         the fixed frame time of scripted and headless runs (1/60)\n"
         "  --frames N           stop after N frames\n"
         "  --screenshot FILE    write a PNG of the window after --frames frames (1), then stop\n"
         "  --timings MS         headless: log each behaviour that takes more than MS\n"
         "                       milliseconds in a frame, and each behaviour type's totals at\n"
         "                       the end (\"slow_behaviour\", \"behaviour_timing\")\n"
         "  --content DIR        read the game's content from DIR instead of the one installed\n"
         "                       beside the executable (../share/panselhill from its folder)\n"
         "  --check-content      load every scene, resource and sound recipe and list each problem\n"
         "  --monkey SECONDS     headless random play for SECONDS of game time, checking the\n"
         "                       game's invariants every frame; prints its seed (see --seed)\n"
         "  --version            print the version and stop\n"
         "  -h, --help           this text\n"
         "\n"
         "Keys: W A S D or the arrow keys walk, drag with the mouse to look, click to use,\n"
         "Space jumps, F11 switches full screen, Esc pauses (and frees the mouse pointer; a\n"
         "click takes it again), F2 shows the frame rate, F3 the debug lines (the navigation\n"
         "mesh, the paths walked and the adversaries' sight rays). In the menus: arrows or\n"
         "Tab move, Enter presses, Esc goes back.\n"
         "\n"
         "Language: the one chosen in the settings or on the language screen; else the\n"
         "locale's (LC_ALL, LC_MESSAGES or LANG) when it is English, Russian, German,\n"
         "Turkish, Spanish or Japanese, else English; e.g. LANG=de_DE.UTF-8 panselhill\n";
}

const char* VersionText() { return "panselhill " PANSELHILL_VERSION; }

std::optional<int> ReadArguments(int argc, char** argv, Options& out) {
  std::string error;
  if (!ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), out, error)) {
    std::fprintf(stderr, "panselhill: %s\n%s", error.c_str(), UsageText());
    return 2;
  }
  // Looked at only after the whole line has parsed, so a mistake next to --help still gives status
  // 2. Help wins when --version is given too.
  if (out.help) {
    std::printf("%s%s", UsageText(), HelpText());
    return 0;
  }
  if (out.version) {
    std::printf("%s\n", VersionText());
    return 0;
  }
  return std::nullopt;
}

// Writes into o as it goes: a repeated option keeps its last value, and after a failure o may be
// partly filled.
bool ParseCommandLine(const std::vector<std::string>& args, Options& o, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument whatever it looks like and moves i past it: "--scene --headless"
    // asks for a scene named --headless, and headless stays off. As the last argument, "--scene"
    // fails with "--scene needs a value".
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    double n;
    long long whole;
    if (a == "--headless") o.headless = true;
    else if (a == "--check-content") o.checkContent = true;
    else if (a == "--offline") o.offline = true;
    else if (a == "--online") o.online = true;
    else if (a == "--fullscreen") o.fullscreen = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--version") o.version = true;
    else if (a == "--scene") { if (!value(o.scene)) return false; }
    else if (a == "--data-dir") { if (!value(o.dataDir)) return false; }
    else if (a == "--content") { if (!value(o.contentDir)) return false; }
    else if (a == "--script") { if (!value(o.script)) return false; }
    else if (a == "--record") { if (!value(o.record)) return false; }
    else if (a == "--log") { if (!value(o.log)) return false; }
    else if (a == "--screenshot") { if (!value(o.screenshot)) return false; }
    else if (a == "--seed") {
      if (!value(v)) return false;
      uint64_t seed;
      // The comma operator sets error first and then yields false as the result.
      if (!ToWhole(v, seed)) return error = "--seed needs a whole number from 0 to 18446744073709551615", false;
      o.seed = seed;
    } else if (a == "--dt") {
      if (!value(v)) return false;
      if (!ToNumber(v, n) || n < 1e-4 || n > 1) return error = "--dt needs seconds from 0.0001 to 1", false;
      o.dt = float(n);
    } else if (a == "--frames") {
      if (!value(v)) return false;
      // 0 is accepted and plays no headless frame; the -1 that stands for no limit cannot be typed
      // in.
      if (!ToWhole(v, whole) || whole < 0) return error = "--frames needs a whole number", false;
      o.frames = whole;
    } else if (a == "--monkey") {
      if (!value(v)) return false;
      // 0 is refused because monkeySeconds uses it for off.
      if (!ToNumber(v, n) || n <= 0 || n > 1e7) return error = "--monkey needs seconds from 0 to 1e7", false;
      o.monkeySeconds = n;
      o.headless = true;  // a monkey plays without a window
    } else if (a == "--timings") {
      if (!value(v)) return false;
      // 0 is a real threshold here: timingsMs is optional, so off is its empty state.
      if (!ToNumber(v, n) || n < 0) return error = "--timings needs milliseconds, 0 or more", false;
      o.timingsMs = n;
    } else if (a == "--render-scale") {
      if (!value(v)) return false;
      engine::RenderScale scale;
      // Parsed here only to refuse a bad value early; the text is kept, and DesktopRun::Open
      // parses it again over the remembered setting.
      if (!engine::RenderScale::Parse(v, scale)) return error = "--render-scale needs a number from 0.5 to 1, or auto", false;
      o.renderScale = v;
    } else if (a == "--size") {
      if (!value(v)) return false;
      // Splits at the first small x: "1600x900" gives 1600 and 900, while "1600x900x2" leaves
      // "900x2", which is no whole number. The order of the tests matters, as w and h hold values
      // only once both parts have parsed.
      size_t x = v.find('x');
      int w, h;
      if (x == std::string::npos || !ToWhole(v.substr(0, x), w) || !ToWhole(v.substr(x + 1), h) || w < 64 ||
          h < 64 || w > 16384 || h > 16384) {
        return error = "--size needs WIDTHxHEIGHT, each from 64 to 16384", false;
      }
      o.width = w;
      o.height = h;
    } else {
      // Also reached by a bare file name and by "--seed=5", since a value has to be a separate
      // argument.
      error = "unknown option \"" + a + "\"";
      return false;
    }
  }
  // RunMonkey consults neither the script nor the recorder, so without these tests the other
  // option would be ignored with no message.
  if (o.monkeySeconds > 0 && !o.script.empty()) return error = "--monkey plays without a --script", false;
  if (!o.record.empty() && !o.script.empty()) {
    return error = "--record writes down a played session, and a script is already written down: use one of them", false;
  }
  if (o.monkeySeconds > 0 && !o.record.empty()) return error = "--monkey plays on its own and records nothing", false;
  return true;
}

}  // namespace app
