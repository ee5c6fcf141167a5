#pragma once
// A hiding place (a wardrobe, a cabinet) with its own camera inside. Tapping it hides the
// player: the view comes from the hiding camera, the leave button "icoShowMe" appears, and
// sometimes grandma hears it and comes to look. Four seconds later an interstitial is asked for.
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "game/player/InfoBox.h"
#include "game/player/TapTarget.h"

namespace engine {
class Camera;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class CameraHide : public TapTarget {
 public:
  static constexpr float kReach = 4.0f;
  // One hiding in this many draws grandma to where the player hid.
  static constexpr int kLureOdds = 3;
  // Seconds from hiding to the interstitial request.
  static constexpr float kAdvertDelay = 4.0f;
  static constexpr const char* kLeaveButton = "UI/icoShowMe";
  static constexpr const char* kLeaveButtonName = "icoShowMe";
  static constexpr const char* kDoorSound = "Sound/SoundCabinet";

  // The camera on this object, switched off at start and on while the player hides here.
  engine::Ref<engine::Camera> Cam;
  // Whether hiding here may draw grandma.
  bool CallGrandMA = true;
  engine::Prefab leaveButton;
  engine::Prefab doorSound;
  InfoBoxChannel messages;

  static void Bind(engine::TypeBuilder<CameraHide>& t);

  void Start() override;
  // Hides the player here (the tap's action).
  void HideMe();

 protected:
  float Reach() const override { return kReach; }
  bool AcceptPress() override;
  bool AcceptRelease() override;
  void OnTap() override { HideMe(); }

 private:
  void LureGrandma();
  void ShowLeaveButton();
  // Waits kAdvertDelay seconds, then requests an interstitial, whatever the player did since.
  engine::Coroutine showInter();

  // Whether the latest press counted: a release acts only on the press it ends, never on an
  // earlier one still inside the tap window.
  bool pressAccepted = false;
};

}  // namespace game
