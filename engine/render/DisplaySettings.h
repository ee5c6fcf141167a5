#pragma once
// What the game may ask of the display while it runs: vertical sync and a frame-rate cap
// (the frame-rate read-out switches vsync off and asks for 900 frames per second) and full
// screen. The
// desktop front end applies them each frame; headless runs ignore them. Process-wide, main
// thread only.
namespace engine {

class DisplaySettings {
 public:
  static bool VSync();
  static void SetVSync(bool on);
  // Frames per second to stay under when vsync is off; 0 = as fast as it goes.
  static int TargetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);
  // Whether the game should fill the screen (the settings panel's switch). The desktop front
  // end applies a change and writes back what the window really does (F11 too); headless runs
  // only keep the wish.
  static bool Fullscreen();
  static void SetFullscreen(bool on);
  // Back to vsync on, no cap, windowed (a new run, tests).
  static void Reset();
};

}  // namespace engine
