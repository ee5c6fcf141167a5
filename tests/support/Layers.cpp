#include "tests/support/Layers.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <utility>

namespace testing_support {

namespace fs = std::filesystem;

namespace {

// The layer of each part: a part may include parts of lower layers.
const std::map<std::string, int> kLayer = {
    {"math", 0},    {"core", 1},    {"content", 2}, {"platform", 2}, {"input", 2},
    {"physics", 3}, {"nav", 3},     {"render", 3},  {"ui", 3},       {"audio", 3},
    {"anim", 3},    {"terrain", 3}, {"script", 4},  {"engine", 4},   {"game", 5},
    {"app", 6},
};

// Includes between parts of one layer that are allowed; they must not form a cycle.
const std::set<std::pair<std::string, std::string>> kBeside = {
    {"physics", "render"},  // the pointer casts rays from the camera; mesh colliders take meshes
    {"nav", "physics"},     // the bake collects the static colliders
    {"nav", "render"},      // ... and their meshes
    {"audio", "render"},    // the listener hears from the camera
    {"render", "ui"},       // the renderer draws the interface
    {"terrain", "physics"}, // the ground collides
    {"terrain", "render"},  // ... and is drawn
    {"engine", "script"},   // the engine's assembly registers the script commands
};

// "engine/render/gl/X.h" -> "render"; "engine/EngineSystems.h" -> "engine"; "game/..." -> "game".
std::string PartOf(const std::string& path) {
  if (path.rfind("engine/", 0) == 0) {
    size_t slash = path.find('/', 7);
    return slash == std::string::npos ? "engine" : path.substr(7, slash - 7);
  }
  size_t slash = path.find('/');
  return slash == std::string::npos ? "" : path.substr(0, slash);
}

}  // namespace

std::vector<std::string> IncludesRunningUp(const fs::path& root) {
  static const std::regex include(R"re(^\s*#\s*include\s*"((engine|game|app)/[^"]+)")re");
  std::vector<std::string> found;
  for (const char* top : {"engine", "game", "app"}) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root / top, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      std::string ext = it->path().extension().string();
      if (!it->is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      std::string file = fs::relative(it->path(), root).generic_string();
      std::string from = PartOf(file);
      if (!kLayer.count(from)) {
        found.push_back(file + ": in no layer (add its folder to the layers)");
        continue;
      }
      std::ifstream in(it->path());
      std::string line;
      std::smatch m;
      while (std::getline(in, line)) {
        if (!std::regex_search(line, m, include)) continue;
        std::string target = m[1];
        std::string to = PartOf(target);
        if (to == from || !kLayer.count(to)) continue;
        bool below = kLayer.at(to) < kLayer.at(from);
        bool beside = kLayer.at(to) == kLayer.at(from) && kBeside.count({from, to});
        if (!below && !beside) found.push_back(file + ": includes " + target + " (" + from + " may not include " + to + ")");
      }
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace testing_support
