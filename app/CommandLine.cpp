#include "app/CommandLine.h"

#include <cstdio>
#include <cstdlib>

namespace app {

namespace {

bool ToNumber(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return !s.empty() && end && *end == '\0';
}

}  // namespace

const char* UsageText() {
  return "usage: panselhill [--headless] [--scene NAME|NUMBER] [--seed N] [--dt SECONDS]\n"
         "                  [--data-dir DIR] [--content DIR] [--script FILE] [--log FILE]\n"
         "                  [--frames N] [--offline] [--online] [--screenshot FILE]\n"
         "                  [--fullscreen] [--size WxH] [--check-content]\n";
}

std::optional<int> ReadArguments(int argc, char** argv, Options& out) {
  std::string error;
  if (!ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), out, error)) {
    std::fprintf(stderr, "panselhill: %s\n%s", error.c_str(), UsageText());
    return 2;
  }
  if (out.help) {
    std::printf("%s", UsageText());
    return 0;
  }
  return std::nullopt;
}

bool ParseCommandLine(const std::vector<std::string>& args, Options& o, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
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
    if (a == "--headless") o.headless = true;
    else if (a == "--check-content") o.checkContent = true;
    else if (a == "--offline") o.offline = true;
    else if (a == "--online") o.online = true;
    else if (a == "--fullscreen") o.fullscreen = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--scene") { if (!value(o.scene)) return false; }
    else if (a == "--data-dir") { if (!value(o.dataDir)) return false; }
    else if (a == "--content") { if (!value(o.contentDir)) return false; }
    else if (a == "--script") { if (!value(o.script)) return false; }
    else if (a == "--log") { if (!value(o.log)) return false; }
    else if (a == "--screenshot") { if (!value(o.screenshot)) return false; }
    else if (a == "--seed") {
      if (!value(v)) return false;
      if (!ToNumber(v, n) || n < 0) return error = "--seed needs a whole number", false;
      o.seed = uint64_t(n);
    } else if (a == "--dt") {
      if (!value(v)) return false;
      if (!ToNumber(v, n) || n <= 0 || n > 1) return error = "--dt needs seconds between 0 and 1", false;
      o.dt = float(n);
    } else if (a == "--frames") {
      if (!value(v)) return false;
      if (!ToNumber(v, n) || n < 0) return error = "--frames needs a whole number", false;
      o.frames = (long long)n;
    } else if (a == "--size") {
      if (!value(v)) return false;
      size_t x = v.find('x');
      double w, h;
      if (x == std::string::npos || !ToNumber(v.substr(0, x), w) || !ToNumber(v.substr(x + 1), h) || w < 64 || h < 64) {
        return error = "--size needs WIDTHxHEIGHT", false;
      }
      o.width = int(w);
      o.height = int(h);
    } else {
      error = "unknown option \"" + a + "\"";
      return false;
    }
  }
  return true;
}

}  // namespace app
