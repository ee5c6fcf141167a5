// The headless game: no window, no audio device. For scripts, tests and content checks.
#include "app/Application.h"

int main(int argc, char** argv) {
  app::Options options;
  if (auto status = app::ReadArguments(argc, argv, options)) return *status;
  options.headless = true;
  app::Application application(options);
  if (!application.Init()) return application.InitFailureStatus();
  return options.checkContent ? application.CheckContent() : application.RunHeadless();
}
