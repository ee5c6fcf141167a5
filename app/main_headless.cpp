// The headless game: no window, no audio device. For scripts, tests and content checks.
#include "app/Application.h"

#include <cstdio>

int main(int argc, char** argv) {
  app::Options options;
  std::string error;
  if (!app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    std::fprintf(stderr, "panselhill: %s\n%s", error.c_str(), app::UsageText());
    return 2;
  }
  if (options.help) {
    std::printf("%s", app::UsageText());
    return 0;
  }
  options.headless = true;
  app::Application application(options);
  if (!application.Init()) return 2;
  return options.checkContent ? application.CheckContent() : application.RunHeadless();
}
