#pragma once
// The frame-rate read-out: the lowest and highest rate of the last 2 s, in the top-left corner,
// while debug read-outs are switched on (a debug key of the desktop). While it shows, vertical
// sync is off and the cap is 900 frames per second, so the numbers say what the machine can do.
#include "engine/core/Behaviour.h"
#include "engine/ui/UiRect.h"

#include <string>

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class FPS : public engine::Behaviour {
 public:
  static constexpr int kMeasuringFrameRate = 900;
  static constexpr float kWindow = 2.0f;  // seconds between resets of the minimum and maximum

  struct Style {
    float fontSize = 30;  // screen pixels
  };

  // Screen pixels from the top left: x, y, width, height.
  float fpsRect[4] = {10, 10, 400, 100};
  float MinFPS = 9999;
  float MaxFPS = 0;
  Style guiStyle;
  float timeLeft = kWindow;

  static void Bind(engine::TypeBuilder<FPS>& t);

  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // What the read-out says for the current minimum and maximum.
  std::string Readout() const;

 private:
  void Measure(float frameSeconds);
  void FollowSwitch();
  bool measuring = false;
  bool vsyncBefore = true;
  int capBefore = 0;
};

}  // namespace game
