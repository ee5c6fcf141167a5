#pragma once
// The main menu's opening: a figure walks to the bench by the house ("benchCushion782q1")
// while the black film bars frame the view; once it is there, the bars go and so does the
// walker.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lookup.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/nav/NavMeshAgent.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class PromoStart : public engine::Behaviour {
 public:
  static constexpr const char* kDestination = "benchCushion782q1";
  static constexpr const char* kOverlay = "UI/CanvasBlack";
  static constexpr float kArrival = 2.0f;  // metres from toPos

  engine::Ref<engine::NavMeshAgent> navMeshAgent;
  engine::Vec3 toPos{0, 0, 0};  // the destination
  engine::Ref<engine::GameObject> mCanvasBlack;  // the black overlay it made
  engine::Ref<engine::GameObject> bench;         // kDestination
  engine::Ref<engine::GameObject> canvas;        // "Canvas"
  engine::Prefab overlay;                        // kOverlay

  static void Bind(engine::TypeBuilder<PromoStart>& t);

  void Start() override;
  void Update() override;
  // Leaving the scene before the walker arrived takes the overlay's flag down with it, so the
  // next scene does not start under it.
  void OnDestroy() override;

 private:
  bool arrived = false;
};

}  // namespace game
