#pragma once
// The desktop window with its OpenGL 3.3 core context (SDL2). Resizable; fullscreen uses the
// desktop's own resolution, so toggling it never changes the monitor's mode.
#include <string>

struct SDL_Window;

namespace engine {

class Window {
 public:
  struct Options {
    std::string title = "Panselhill";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    // Tests and benchmarks draw without showing the window; hidden windows may also be drawn
    // off screen when there is no display.
    bool hidden = false;
  };

  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Starts SDL video, opens the window and makes its GL context current. False with the
  // reason (no display, no OpenGL 3.3) otherwise.
  bool Open(const Options& options, std::string& error);
  bool IsOpen() const { return window != nullptr; }

  // Asks for full screen or a window. Without a window manager that could do it (X11 with
  // none running) full screen is refused with a note in the log and the window stays as it is.
  void SetFullscreen(bool on);
  // Full screen was asked for (and not refused).
  bool Fullscreen() const { return fullscreen; }
  // Full screen has taken effect: asked for, and the window really covers its display.
  bool FullscreenInEffect() const;
  // Vertical sync: adaptive when the driver offers it, else plain; ignored when unsupported.
  void SetVSync(bool on);
  bool VSync() const { return vsync; }

  // Pixels to draw into (can differ from the window size on high-density screens), from the
  // size the window really has.
  void DrawableSize(int& width, int& height) const;
  // The window's size in window coordinates, as it really is.
  void Size(int& width, int& height) const;
  // The window's size when not fullscreen, for the settings file.
  void RestoredSize(int& width, int& height) const;
  // Window coordinates (top left origin) to drawable pixels with the origin bottom left.
  void ToDrawable(float x, float y, float& outX, float& outY) const;

  void Swap();
  // Makes this window's GL context current again (after another window's was).
  void MakeCurrent();
  SDL_Window* Handle() const { return window; }
  // Call after a window event that may change the size (keeps RestoredSize right).
  void NoteResize();

 private:
  SDL_Window* window = nullptr;
  void* context = nullptr;
  bool fullscreen = false;
  bool vsync = true;
  bool videoStarted = false;
  int restoredWidth = 1280, restoredHeight = 720;
};

}  // namespace engine
