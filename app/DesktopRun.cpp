#include "app/DesktopRun.h"

#include "engine/audio/AudioBackend.h"
#include "engine/audio/sdl/SdlAudio.h"
#include "engine/core/DebugDraw.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Cursor.h"
#include "engine/input/sdl/SdlInput.h"
#include "engine/platform/AppServices.h"
#include "engine/render/DesktopSettings.h"
#include "engine/render/DisplaySettings.h"
#include "engine/render/Screenshot.h"
#include "engine/render/gl/Renderer.h"
#include "engine/render/sdl/Window.h"
#include "engine/ui/Gui.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace app {

// What the run keeps between frames.
struct DesktopSession {
  const app::Options& options;
  app::Application& application;
  bool fixedStep = false;
  long long frames = 0;
  Uint64 last = 0;
  bool vsync = false;
  int status = 0;
  std::optional<std::filesystem::path> dataFolder;
  engine::DesktopSettings settings;
  engine::Window window;
  engine::gl::Renderer renderer;
  bool audio = false;
  SDL_Cursor* ring = nullptr;  // the pointer drawn while the game locks the cursor
  int cursorLocked = -1;       // the lock last applied to the window; -1 before the first
};

namespace {

engine::InputViewport Viewport(const engine::Window& window) {
  engine::InputViewport v;
  window.Size(v.windowWidth, v.windowHeight);
  window.DrawableSize(v.pixelWidth, v.pixelHeight);
  return v;
}

// The game's screen is the window's drawable, unless a replay keeps the one it was recorded at.
void TakeScreenSize(DesktopSession& s, const engine::InputViewport& view) {
  engine::World& world = s.application.GetWorld();
  if (world.screen.pinned) return;
  world.screen.width = view.pixelWidth > 0 ? view.pixelWidth : view.windowWidth;
  world.screen.height = view.pixelHeight > 0 ? view.pixelHeight : view.windowHeight;
}

// Window keys first (F11 fullscreen, F3 debug lines, F2 the frame-rate read-out), then the
// game's input. The screen size follows the window as the events are read, so each pointer
// event is seen at the size it was measured in.
bool PumpEvents(DesktopSession& s) {
  SDL_Event e;
  bool keepGoing = true;
  const bool scripted = s.application.HasScript();
  engine::InputViewport view = Viewport(s.window);
  TakeScreenSize(s, view);
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: keepGoing = false; break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
          s.window.NoteResize();
          view = Viewport(s.window);
          TakeScreenSize(s, view);
        }
        break;
      case SDL_KEYDOWN:
        if (!e.key.repeat && e.key.keysym.sym == SDLK_F11) {
          s.window.SetFullscreen(!s.window.Fullscreen());
          engine::DisplaySettings::SetFullscreen(s.window.Fullscreen());
          view = Viewport(s.window);
          TakeScreenSize(s, view);
        } else if (!e.key.repeat && e.key.keysym.sym == SDLK_F3) {
          engine::DebugDraw::SetEnabled(!engine::DebugDraw::Enabled());
        } else if (!e.key.repeat && e.key.keysym.sym == SDLK_F2) {
          engine::Gui::SetDebugReadoutsShown(!engine::Gui::DebugReadoutsShown());
        }
        break;
      default: break;
    }
    if (!scripted) engine::HandleSdlEvent(e, view);
  }
  return keepGoing;
}

// Keeps under the game's frame-rate cap when vsync is off.
void WaitForFrameCap(Uint64 frameStart) {
  int target = engine::DisplaySettings::TargetFrameRate();
  if (engine::DisplaySettings::VSync() || target <= 0) return;
  double budget = 1.0 / double(target);
  double spent = double(SDL_GetPerformanceCounter() - frameStart) / double(SDL_GetPerformanceFrequency());
  if (spent < budget) SDL_Delay(Uint32((budget - spent) * 1000.0));
}

// A small ring with a dark rim, centred on the hot spot: visible on light and dark walls.
SDL_Cursor* MakeRingCursor() {
  constexpr int kSize = 32;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return nullptr;
  auto* pixels = static_cast<Uint32*>(surface->pixels);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      float r = std::hypot(float(x) - 15.5f, float(y) - 15.5f);
      Uint8 shade = 0, alpha = 0;
      if (r >= 8.0f && r <= 11.0f) shade = 255, alpha = 230;
      else if (r >= 7.0f && r <= 12.0f) shade = 0, alpha = 160;
      pixels[y * (surface->pitch / 4) + x] = SDL_MapRGBA(surface->format, shade, shade, shade, alpha);
    }
  }
  SDL_Cursor* cursor = SDL_CreateColorCursor(surface, kSize / 2, kSize / 2);
  SDL_FreeSurface(surface);
  return cursor;
}

// The look's cursor lock (engine::Cursor): locked keeps the pointer inside the window and shows
// the ring instead of the arrow, so taps stay aimable; looking stays a drag, as on a phone.
void ApplyCursorLock(DesktopSession& s) {
  int locked = engine::Cursor::Locked() ? 1 : 0;
  if (locked == s.cursorLocked) return;
  s.cursorLocked = locked;
  if (locked && !s.ring) s.ring = MakeRingCursor();
  SDL_SetWindowGrab(s.window.Handle(), locked ? SDL_TRUE : SDL_FALSE);
  SDL_SetCursor(locked && s.ring ? s.ring : SDL_GetDefaultCursor());
}

void ReleaseCursor(DesktopSession& s) {
  if (s.window.IsOpen()) SDL_SetWindowGrab(s.window.Handle(), SDL_FALSE);
  SDL_SetCursor(SDL_GetDefaultCursor());
  if (s.ring) SDL_FreeCursor(s.ring);
  s.ring = nullptr;
}

void SaveSettings(DesktopSession& s) {
  if (!s.dataFolder) return;
  // Only a full screen that took effect: one asked for in vain would crop the next start.
  s.settings.fullscreen = s.window.FullscreenInEffect();
  s.settings.masterVolume = engine::MasterVolume();
  s.settings.language = engine::AppServices::LanguageOverride().value_or(s.settings.language);
  s.window.RestoredSize(s.settings.width, s.settings.height);
  if (std::string e = s.settings.Save(*s.dataFolder); !e.empty()) engine::Log::Warning("desktop settings: " + e);
}

// The settings panel's wishes: full screen at once; the volume and the language are written
// to the settings file as soon as they change, so a crash does not lose them.
void FollowGameSettings(DesktopSession& s) {
  if (engine::DisplaySettings::Fullscreen() != s.window.Fullscreen()) {
    s.window.SetFullscreen(engine::DisplaySettings::Fullscreen());
    engine::DisplaySettings::SetFullscreen(s.window.Fullscreen());
  }
  const std::optional<std::string>& language = engine::AppServices::LanguageOverride();
  bool volumeChanged = std::fabs(engine::MasterVolume() - s.settings.masterVolume) > 1e-4f;
  bool languageChanged = language && *language != s.settings.language &&
                         engine::DesktopSettings::IsLanguageName(*language);
  if (volumeChanged || languageChanged) SaveSettings(s);
}

}  // namespace

DesktopRun::DesktopRun(Application& application, const Options& options)
    : s(new DesktopSession{options, application}) {}

DesktopRun::~DesktopRun() { Close(); }

engine::Window& DesktopRun::GetWindow() { return s->window; }

std::optional<int> DesktopRun::Open() {
  const Options& options = s->options;
  s->dataFolder = s->application.DataFolder();
  if (s->dataFolder) s->settings = engine::DesktopSettings::Load(*s->dataFolder);
  if (!options.renderScale.empty()) engine::RenderScale::Parse(options.renderScale, s->settings.renderScale);

  engine::Window::Options w;
  w.width = options.width > 0 ? options.width : s->settings.width;
  w.height = options.height > 0 ? options.height : s->settings.height;
  w.fullscreen = options.fullscreen || s->settings.fullscreen;
  w.vsync = s->settings.vsync;
  std::string error;
  if (!s->window.Open(w, error)) {
    std::fprintf(stderr, "panselhill: %s (--headless runs without a display)\n", error.c_str());
    closed = true;
    return 1;
  }
  if (!s->renderer.Init(error)) {
    std::fprintf(stderr, "panselhill: cannot draw: %s\n", error.c_str());
    closed = true;
    return 1;
  }
  engine::DisplaySettings::Reset();
  engine::DisplaySettings::SetVSync(s->settings.vsync);
  engine::DisplaySettings::SetFullscreen(s->window.Fullscreen());
  // The language chosen in the settings stands for the system's.
  if (!s->settings.language.empty()) engine::AppServices::SetLanguageOverride(s->settings.language);
  engine::InitSdlGamepads();
  engine::SetMasterVolume(s->settings.masterVolume);
  s->audio = engine::StartSdlAudio();
  engine::Screenshot::SetAvailable(true);

  TakeScreenSize(*s, Viewport(s->window));
  s->status = s->application.StartRun() ? 0 : 2;
  s->fixedStep = s->application.HasScript() || !options.screenshot.empty();
  s->last = SDL_GetPerformanceCounter();
  s->vsync = engine::DisplaySettings::VSync();
  return std::nullopt;
}

bool DesktopRun::Frame() {
  DesktopSession& r = *s;
  const Options& options = r.options;
  Application& application = r.application;
  engine::World& world = application.GetWorld();
  if (closed || r.status != 0 || application.Quitting()) return false;
  Uint64 frameStart = SDL_GetPerformanceCounter();
  float dt = options.dt;
  if (!r.fixedStep) dt = std::clamp(float(double(frameStart - r.last) / double(SDL_GetPerformanceFrequency())), 0.0f, 0.25f);
  r.last = frameStart;
  application.BeginFrame(dt);
  if (!PumpEvents(r)) return false;
  if (!application.HasScript()) engine::PollGamepadLook(dt);
  if (!application.FinishFrame(dt)) return false;
  // Scripted and screenshot runs leave the developer's pointer alone.
  if (!r.fixedStep) ApplyCursorLock(r);
  FollowGameSettings(r);
  ++r.frames;
  if (engine::DisplaySettings::VSync() != r.vsync) {
    r.vsync = engine::DisplaySettings::VSync();
    r.window.SetVSync(r.vsync);
  }
  r.renderer.SetRenderScale(r.settings.renderScale.Scale());
  int width = 0, height = 0;
  r.window.DrawableSize(width, height);
  r.renderer.Draw(world, world.screen.width, world.screen.height,
                  engine::gl::Renderer::Fit(world.screen.width, world.screen.height, width, height));
  engine::gl::ServeScreenshotRequest(r.renderer, width, height);
  const long long screenshotFrame = options.frames > 0 ? options.frames : 1;
  if (!options.screenshot.empty() && r.frames >= screenshotFrame) {
    std::string e = engine::gl::WritePng(options.screenshot, r.renderer.ReadPixels(width, height));
    if (!e.empty()) {
      std::fprintf(stderr, "panselhill: %s\n", e.c_str());
      r.status = 1;
    }
    return false;
  }
  // The automatic render scale follows what the frame cost (scripted and screenshot runs keep
  // theirs, so pictures repeat). With vsync the swap waits for the display, so a frame that
  // takes less than the display's period would look as long as it: the frame is finished
  // first and judged by then (a software driver finishes it in the swap anyway).
  const bool judging = !r.fixedStep && r.settings.renderScale.IsAutomatic();
  auto secondsSince = [](Uint64 start) {
    return float(double(SDL_GetPerformanceCounter() - start) / double(SDL_GetPerformanceFrequency()));
  };
  if (judging && r.vsync) {
    r.renderer.Finish();
    r.settings.renderScale.FrameTook(secondsSince(frameStart));
  }
  r.window.Swap();
  if (judging && !r.vsync) r.settings.renderScale.FrameTook(secondsSince(frameStart));
  if (options.screenshot.empty() && options.frames >= 0 && r.frames >= options.frames) return false;
  WaitForFrameCap(frameStart);
  return true;
}

int DesktopRun::Close() {
  if (closed) return s->status;
  closed = true;
  int ended = s->application.EndRun();
  if (s->status == 0) s->status = ended;
  engine::Screenshot::SetAvailable(false);
  ReleaseCursor(*s);
  SaveSettings(*s);
  if (s->audio) engine::StopSdlAudio();
  s->audio = false;
  return s->status;
}

int RunDesktop(Application& application, const Options& options) {
  DesktopRun run(application, options);
  if (std::optional<int> failed = run.Open()) return *failed;
  while (run.Frame()) {
  }
  return run.Close();
}

}  // namespace app
