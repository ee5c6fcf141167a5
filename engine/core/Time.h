#pragma once

namespace engine {

// The world's clocks. Inside FixedUpdate, `time` and `deltaTime` read the fixed-step clock and
// step, as game code expects there.
class Time {
 public:
  float time() const { return inFixedStep ? float(fixedTime) : float(gameTime); }
  float deltaTime() const { return inFixedStep ? fixedDeltaTime : frameDelta; }
  float unscaledTime() const { return float(unscaled); }
  float unscaledDeltaTime() const { return unscaledDelta; }
  long long frameCount() const { return frames; }
  double preciseTime() const { return gameTime; }

  // Seconds per physics step, 0.02.
  float fixedDeltaTime = 0.02f;
  // Scale of the game clock; 0 stops it and the fixed steps (pause).
  float timeScale = 1.0f;
  // A longer frame is counted as this long (seconds); keeps a hitch from firing a flood of
  // physics steps.
  float maximumDeltaTime = 1.0f / 3.0f;

 private:
  friend class World;
  double gameTime = 0;
  double fixedTime = 0;
  double unscaled = 0;
  float frameDelta = 0;
  float unscaledDelta = 0;
  long long frames = 0;
  bool inFixedStep = false;
  double fixedAccumulator = 0;
};

}  // namespace engine
