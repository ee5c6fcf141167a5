#pragma once
// The finish of the car escape, an invisible volume on the ending's road. When the car (tagged
// "Player", or an object named "Player" striking it) arrives, the win panel shows and the
// engine fades out within a second; five seconds later the picture on the win panel gives way
// to the second panel with the rating and menu choices. The labels of both panels are filled
// from the text table at start.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class TypeBuilder;
class AudioSource;
class Text;
class GameObject;
}  // namespace engine

namespace game {

class trigger : public engine::Behaviour {
 public:
  static constexpr const char* kCar = "BMWX54";
  static constexpr const char* kFinishLabel = "FinishText";
  static constexpr const char* kRateLabel = "TextRate";
  static constexpr const char* kMainMenuLabel = "TextMain";
  static constexpr const char* kPicture = "ImageText";

  engine::Ref<engine::GameObject> panel;      // the win panel; set in the scene
  engine::Ref<engine::GameObject> panel2;     // the choices; set in the scene
  engine::Ref<engine::GameObject> ImageText;  // looked up at start, removed when panel2 shows
  float Timer2 = 5.0f;                        // seconds from the arrival to panel2
  int State1 = 0;                             // 1 once panel2 showed
  int State2 = 0;                             // 1 once the car arrived
  engine::Ref<engine::AudioSource> Engine;    // the car's engine sound, found before Start
  engine::Ref<engine::Text> finishLabel;
  engine::Ref<engine::Text> rateLabel;
  engine::Ref<engine::Text> mainMenuLabel;

  static void Bind(engine::TypeBuilder<trigger>& t);

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  void Arrive();
  void FadeEngine(float dt);
  void CountDownToChoices(float dt);
  static void SetLabel(engine::Text* label, const std::string& text);
};

}  // namespace game
