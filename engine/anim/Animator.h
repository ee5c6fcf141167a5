#pragma once
// An animation controller with bool parameters that poses a figure built from primitives.
// Each frame (on the game clock, so a paused game holds the pose) the parts named by the rig
// (see Rigs.h for the part names of each rig) blend towards the pose of the state whose bool
// is set, over `transition` seconds. The figure's own object is never moved; only its parts.
// Gaits follow the figure's own movement: a figure carried faster by its agent steps faster,
// and the dog breaks into a gallop when it walks faster than a trot allows.
//
// In content: {"type": "Animator", "rig": "human", "speed": 1}
// Game code: animator->SetBool("walk", true);  (the figure prefabs carry the animator on
// their root, so a behaviour on the object holding the figure finds it with
// GetComponentInChildren<Animator>()).
#include "engine/anim/Rigs.h"
#include "engine/content/FieldCodec.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

template <class T>
class TypeBuilder;

template <>
struct FieldCodec<RigKind> : PlainCodec<FieldCodec<RigKind>, RigKind> {
  static const char* Name() { return "rig (human, dog, hand, none)"; }
  static bool ReadPlain(const nlohmann::json& j, RigKind& v, std::string& err) {
    if (!j.is_string() || !RigFromName(j.get<std::string>(), v)) {
      return err = "expected a rig: \"human\", \"dog\", \"hand\" or \"none\"", false;
    }
    return true;
  }
  static nlohmann::json Write(RigKind v) { return RigName(v); }
};

class Animator : public Component {
 public:
  RigKind rig = RigKind::None;
  float speed = 1.0f;        // how fast the motions run (1 = as designed)
  float transition = 0.2f;   // seconds to blend from one state to the next

  static void Bind(TypeBuilder<Animator>& t);

  void OnEnable() override;
  void OnDisable() override;

  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;

  // The state shown now ("walk", "die", "rest", ...; "" for the rig "none").
  std::string ActiveState() const;
  // How much of a state's pose shows now, 0..1.
  float Weight(const std::string& state) const;
  // How fast the figure moves over the ground, m/s (smoothed); gaits keep step with it.
  float GroundSpeed() const { return groundSpeed; }

  // Called by the animation system each frame with the game time that passed.
  void Tick(float seconds);
  // Finds the parts again (after the figure's children changed); their current placement
  // becomes their rest.
  void Rebind();

 private:
  struct Part {
    Ref<GameObject> object;
    Vec3 restPosition{0};
    Quat restRotation{1, 0, 0, 0};
  };

  int ChooseState() const;
  void BindParts();
  void MeasureGroundSpeed(float seconds);

  std::map<std::string, bool> bools;
  std::vector<Part> parts;
  std::vector<float> weights;   // per state of the rig
  std::vector<float> inState;   // seconds each state has been shown (kept after it ends)
  std::vector<PartOffset> offsets, scratch;
  RigKind boundRig = RigKind::None;
  bool bound = false;
  int active = -1;
  float clock = 0;
  float gaitClock = 0;
  float groundSpeed = 0;
  Vec3 lastPosition{0};
  bool havePosition = false;
};

}  // namespace engine
