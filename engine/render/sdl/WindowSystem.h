#pragma once
// What the window system itself says about a window, where SDL's own answer can be wrong. On
// X11 without a window manager SDL takes a full-screen request as done and reports the
// screen's size, while the window keeps its old one; the answers here come from the X server.
// Elsewhere they give no answer and callers keep SDL's.
struct SDL_Window;

namespace engine {

// The window's size in window coordinates as the window system has it; false when there is
// no such answer (not X11).
bool RealWindowSize(SDL_Window* window, int& width, int& height);

// Whether a window manager runs that can put a window into full screen; true when that cannot
// be told (not X11).
bool WindowManagerCanFullscreen(SDL_Window* window);

}  // namespace engine
