#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  bool checkContent = false;
  bool help = false;
  bool version = false;
  bool offline = false;
  bool online = false;        // take the network as reachable (scripted runs)
  std::string scene;          // name or build number; empty: the game's start scene
  std::optional<uint64_t> seed;
  float dt = 1.0f / 60.0f;    // seconds per headless frame
  std::string dataDir;
  std::string contentDir;
  std::string script;
  std::string record;         // write the session down as a script that replays it
  std::string log;            // event log as JSON lines
  long long frames = -1;      // headless: stop after this many frames
  double monkeySeconds = 0;   // headless: random play for this long (game time); 0 = off
  std::optional<double> timingsMs;  // headless: log behaviours slower than this a frame, ms
  std::string screenshot;     // desktop: write a PNG after --frames frames
  bool fullscreen = false;
  int width = 0, height = 0;  // desktop window size; 0 = remembered
  std::string renderScale;    // desktop: "auto" or 0.5..1; empty = remembered
};

// Parses argv; false with `error` set for an unknown flag or a bad value.
bool ParseCommandLine(const std::vector<std::string>& args, Options& out, std::string& error);
// The usage lines (printed with an error), and what --help prints after them: every option,
// the keys and how the language is chosen.
const char* UsageText();
const char* HelpText();
// "panselhill VERSION": the project's version, set in one place by the build.
const char* VersionText();
// What a main function does first: parses its arguments into `out`. Returns the exit status
// when the program should stop here (2 after printing the error and usage, 0 after printing
// the help for --help or the version for --version), nothing when it should go on.
std::optional<int> ReadArguments(int argc, char** argv, Options& out);

}  // namespace app
