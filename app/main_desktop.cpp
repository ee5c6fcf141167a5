// The desktop game: a window with OpenGL drawing, SDL input and audio (app/DesktopRun). With
// --headless it runs exactly like panselhill-headless.
#include "app/Application.h"
#include "app/DesktopRun.h"

#include <SDL2/SDL.h>

#include <cctype>
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  app::Options options;
  if (auto status = app::ReadArguments(argc, argv, options)) return *status;
  app::Application application(options);
  if (!application.Init()) {
    // Started from a desktop menu there is no terminal to read: say it in a window too, unless
    // this is a scripted or timed run that nobody watches.
    bool watched = !options.headless && options.script.empty() && options.screenshot.empty() && options.frames < 0;
    if (!application.AlreadyRunning().empty() && watched) {
      std::string text = application.AlreadyRunning();
      text[0] = char(std::toupper(static_cast<unsigned char>(text[0])));
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Panselhill", text.c_str(), nullptr);
    }
    return application.InitFailureStatus();
  }
  if (options.checkContent) return application.CheckContent();
  if (options.headless) {
    if (!options.screenshot.empty()) {
      std::fprintf(stderr, "panselhill: --screenshot needs the window; leave out --headless\n");
      return 2;
    }
    return application.RunHeadless();
  }
  int status = app::RunDesktop(application, options);
  SDL_Quit();
  return status;
}
