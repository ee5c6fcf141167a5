#pragma once
// What the game may ask of the display while it runs: vertical sync and a frame-rate cap
// (the frame-rate read-out switches vsync off and asks for 900 frames per second). The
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
  // Back to vsync on, no cap (a new run, tests).
  static void Reset();
};

}  // namespace engine
