#pragma once
// The player's hands: turns the held-item name (VariblesGlobal::SelectObject) into what is seen.
// While an item is held its first-person model shows in the hand with the right pose, and the
// drop icon shows; when the name changes, the item held until then goes back into the world
// next to the player, unless a fixture used it up. Every frame it also keeps the blood overlay,
// the crouch/stand icons and the energy drink's speed bonus in step with the game state.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lookup.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Animator;
class Text;
class TextMesh;
class World;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

// One row of the game's held-item table.
struct HeldItem {
  // When the item leaves the hand without going back into the world.
  enum class UsedUp {
    Never,
    WhenObjectExists,  // the fixture that takes it activated `consumer`
    WhenFuelled,       // petrol was poured into the car (carBenzin != 0)
  };
  // What the hand does besides showing the model.
  enum class Extra {
    None,
    Meat,    // the world meat stays hidden at game2_meatCoor
    Wood,    // the loose board stays hidden (it may have been inactive at start)
    Code,    // the held note shows this run's door code
    Pistol,  // the shoot button and the charge counter show
  };

  const char* name;         // the value of SelectObject
  const char* model;        // first-person model under the hand camera
  const char* pose;         // hand pose: "pistol", "keypos", "sawpos" or "wood"
  const char* worldObject;  // the item as it lies in the world
  engine::Vec3 dropOffset;  // from the drop point, in world axes
  UsedUp usedUp = UsedUp::Never;
  const char* consumer = nullptr;  // for UsedUp::WhenObjectExists
  Extra extra = Extra::None;
};

// The table, one row per held-item name.
std::span<const HeldItem> HeldItems();
// The row of a held-item name, or null ("" and unknown names).
const HeldItem* FindHeldItem(std::string_view name);

class MeHuman : public engine::Behaviour {
 public:
  // The four bool parameters of the hand's animator, cleared in this order.
  static constexpr const char* kHandPoses[] = {"pistol", "keypos", "sawpos", "wood"};
  static constexpr const char* kPutDownSound = "Sound/SoundPut";
  // Energy drink: the bonus while it acts, and how long before its end the bonus stops.
  static constexpr float kEnergyBonus = 2.0f;
  static constexpr float kEnergyFadeTime = 2.0f;

  // Found before Start.
  engine::Ref<engine::GameObject> FPSimpulse;  // the drop point
  engine::Ref<engine::GameObject> MyHand;      // the first-person hand "FPSHand2"
  engine::Ref<engine::GameObject> IcoShoot;
  engine::Ref<engine::GameObject> IcoDropDown;
  engine::Ref<engine::GameObject> IcoBullet;
  engine::Ref<engine::GameObject> CanvasBlood;
  engine::Ref<engine::GameObject> icoDownUp;
  // The first-person models and world objects, by row of the held-item table; the loose
  // board's slot stays empty (it is `looseBoard`).
  std::vector<engine::Ref<engine::GameObject>> models;
  std::vector<engine::Ref<engine::GameObject>> worldObjects;
  // Found when first needed: the loose board may still be hidden at start (it is cut free
  // later); the labels show only with their items.
  engine::FindOnUse<> looseBoard;                   // "gm_wood"
  engine::FindOnUse<engine::TextMesh> noteText;     // "FPS_textcode", the held note's code
  engine::FindOnUse<engine::Text> chargeCounter;    // "IcoBulletText"
  engine::Prefab putDownSound;
  // The hand pose applied last; "" after an item was put away.
  std::string AnimT2;

  MeHuman();
  static void Bind(engine::TypeBuilder<MeHuman>& t);

  void Start() override;
  void Update() override;

  // Sets the hand pose `name` (one of kHandPoses) unless it is the pose applied last.
  void SetAnimate(const std::string& name);

 private:
  void ItemStep(size_t row);
  void PutAway(engine::GameObject* model);
  void EmptyHand();
  bool IsUsedUp(const HeldItem& item) const;
  // The world object of a row: the loose board's own lookup, or the row's slot.
  engine::GameObject* WorldObject(size_t row);
  // The table row of a held-item name, looked up again only when the name changes.
  const HeldItem* RowOf(const std::string& name);

  engine::Ref<engine::Animator> handAnimator;
  std::string cachedName;  // the name RowOf was asked for last, and its row
  const HeldItem* cachedRow = nullptr;
};

}  // namespace game
