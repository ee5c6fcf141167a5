/*
 * Drives the first-person hand from a static table with one row per item. Update finds the row for
 * the selected name and passes its index to ItemStep, which shows, poses, uses up or drops that
 * item; with no row, EmptyHand clears the hand. The same index addresses models and worldObjects,
 * so both must stay parallel to the table. Requests travel through VariblesGlobal: ActionDropDown
 * asks for a drop, and SelectObject differing from SelectObjectOld reveals a change of item.
 */
#include "game/player/MeHuman.h"

#include "engine/anim/Animator.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/ui/Text.h"
#include "game/core/SceneLookup.h"
#include "game/core/VariblesGlobal.h"

#include <string>

namespace game {

namespace {

using UsedUp = HeldItem::UsedUp;
using Extra = HeldItem::Extra;

// Held-item name, first-person model, hand pose, world object, drop offset, used up when,
// extra while held.
const HeldItem kHeldItems[] = {
    {"KeyDark", "FPS_keyDark", "keypos", "gm_KeyDark", {0, 0, 0}},
    {"KeyGreen", "FPS_keyGreen", "keypos", "gm_KeyGreen", {0, 0, 0}},
    {"KeyRed", "FPS_keyRed", "keypos", "gm_KeyRed", {0, 0, 0}},
    {"keycar", "FPS_keycar", "keypos", "gm_keycar", {0, 0, 0}},
    {"Code", "FPS_tabcode", "keypos", "gm_tabcode", {0, 0, 0}, UsedUp::Never, nullptr, Extra::Code},
    {"Pistol", "FPS_pistol", "pistol", "gm_Pistol", {0, 0, 0},
     UsedUp::Never, nullptr, Extra::Pistol},
    {"Saw", "FPS_saw", "sawpos", "gm_Saw", {0, 0, -0.3f}},
    {"Screwdriver", "FPS_screwdriver", "sawpos", "gm_screwdriver", {0, 0, -0.1f}},
    {"Knife", "FPS_knife", "sawpos", "gm_knife", {0.1f, 0, 0}},
    {"wrench01", "FPS_wrench01", "sawpos", "gm_wrench01", {0.1f, 0, 0}},
    {"Kusachki", "FPS_kusachki", "sawpos", "gm_kusachki", {0.3f, 0, 0}},
    {"Axe", "FPS_axe", "sawpos", "gm_axe", {0.6f, 0, 0}},
    {"Crowbar", "FPS_crowbar", "sawpos", "gm_crowbar", {0.6f, 0, 0.3f}},
    {"Molotok", "FPS_molotok", "sawpos", "gm_molotok", {0, 0, 0}},
    {"canoePaddle", "FPS_canoe_paddle", "sawpos", "gm_canoe_paddle", {0, 0, 0}},
    {"map", "FPS_map", "wood", "gm_map", {0, 0, 0}},
    {"meat", "FPS_meat", "wood", "gm_meat", {0, 0, 0}, UsedUp::Never, nullptr, Extra::Meat},
    {"Wood", "FPS_wood", "wood", "gm_wood", {0.2f, 0.24f, -1.5f},
     UsedUp::WhenObjectExists, "set_wood", Extra::Wood},
    {"wheel1", "FPS_wheel", "wood", "gm_wheel1", {0, 0, 0},
     UsedUp::WhenObjectExists, "NormalCar1_FrontLeftWheel"},
    {"wheel2", "FPS_wheel", "wood", "gm_wheel2", {0, 0, 0},
     UsedUp::WhenObjectExists, "NormalCar1_FrontRightWheel"},
    {"jerrycan", "FPS_jerrycan", "wood", "gm_jerrycan", {0, 0, 0}, UsedUp::WhenFuelled},
};

// Accepts null, so an object that was not found is skipped and callers need no test of their own.
void SetActive(engine::GameObject* obj, bool active) {
  if (obj) obj->SetActive(active);
}

}  // namespace

std::span<const HeldItem> HeldItems() { return kHeldItems; }

const HeldItem* FindHeldItem(std::string_view name) {
  for (const HeldItem& row : kHeldItems) {
    if (name == row.name) return &row;
  }
  return nullptr;
}

// Sizes both lists to the table up front, because the accessors declared in Bind index them
// without a bounds check.
MeHuman::MeHuman() : models(std::size(kHeldItems)), worldObjects(std::size(kHeldItems)) {}

void MeHuman::Bind(engine::TypeBuilder<MeHuman>& t) {
  t.Field("AnimT2", &MeHuman::AnimT2)
      .FindsObject("FPSimpulse", &MeHuman::FPSimpulse)
      .FindsObject("FPSHand2", &MeHuman::MyHand)
      .FindsObject("IcoShoot", &MeHuman::IcoShoot)
      .FindsObject("IcoDropDown", &MeHuman::IcoDropDown)
      .FindsObject("IcoBullet", &MeHuman::IcoBullet)
      .FindsObject("IcoBulletText", &MeHuman::chargeCounter)
      .FindsObject("CanvasBlood", &MeHuman::CanvasBlood)
      .FindsObject("icoDownUp", &MeHuman::icoDownUp)
      .FindsObject("FPS_textcode", &MeHuman::noteText)
      .UsesResource(kPutDownSound, &MeHuman::putDownSound);
  for (size_t i = 0; i < std::size(kHeldItems); ++i) {
    const HeldItem& row = kHeldItems[i];
    // The lambda captures i by value, so each accessor keeps its own row number after the loop has
    // ended.
    t.FindsObject(row.model, [i](MeHuman& m) -> auto& { return m.models[i]; });
    if (row.extra == Extra::Wood) {
      t.FindsObject(row.worldObject, &MeHuman::looseBoard);
    } else {
      t.FindsObject(row.worldObject, [i](MeHuman& m) -> auto& { return m.worldObjects[i]; });
    }
  }
}

void MeHuman::Start() {
  if (engine::GameObject* hand = MyHand.Get()) {
    handAnimator = hand->GetComponentInChildren<engine::Animator>(true);
    hand->SetActive(false);
  }
  // Hides every model, so that from here on a model shows only when ItemStep switches it on for
  // its row.
  for (auto& model : models) SetActive(model.Get(), false);
  SetAnimate("pistol");
  SetActive(IcoShoot.Get(), false);
  SetActive(IcoDropDown.Get(), false);
  SetActive(IcoBullet.Get(), false);
  SetActive(CanvasBlood.Get(), false);
}

void MeHuman::Update() {
  SetActive(CanvasBlood.Get(), VariblesGlobal::tCanvasBlood == 1);
  SetActive(icoDownUp.Get(), VariblesGlobal::tCanvasUpDown == 0);

  if (VariblesGlobal::BankaEnergyTime > 0) {
    VariblesGlobal::BankaEnergyTime -= GetWorld().time.deltaTime();
    VariblesGlobal::EnergySpeed = kEnergyBonus;
    // With 5 s on the timer the bonus acts for about 3 s. During the last 2 s the speed is set to
    // 0 each frame, so it is already 0 when the timer runs out and this block stops running.
    if (VariblesGlobal::BankaEnergyTime <= kEnergyFadeTime) VariblesGlobal::EnergySpeed = 0.0f;
  }

  // A changed name is handled once with the item held until now, which is put down.
  const HeldItem* row = RowOf(VariblesGlobal::SelectObject);
  if (VariblesGlobal::SelectObjectOld != VariblesGlobal::SelectObject) {
    if (!VariblesGlobal::SelectObjectOld.empty()) PlaySound(GetWorld(), putDownSound);
    VariblesGlobal::ActionDropDown = DropAction::ItemChanged;
    // Swapping Saw for Knife takes two frames: this one runs the Saw row with the drop request
    // set, and the next finds both names equal and shows the Knife. Coming from an empty name
    // gives no row, so EmptyHand clears the request.
    row = FindHeldItem(VariblesGlobal::SelectObjectOld);
    VariblesGlobal::SelectObjectOld = VariblesGlobal::SelectObject;
  }

  if (row) {
    // The subtraction gives the row number and is valid only because both lookups return pointers
    // into kHeldItems.
    ItemStep(size_t(row - kHeldItems));
  } else {
    EmptyHand();
  }
}

// Runs every frame for the current row, and once more for the old row when the name changes. The
// order matters: first the held state is applied, then the used-up test, then the drop, which
// undoes the held state in the same call.
void MeHuman::ItemStep(size_t index) {
  const HeldItem& row = kHeldItems[index];
  engine::GameObject* model = models[index].Get();

  if (row.extra == Extra::Meat) SetActive(WorldObject(index), false);
  SetActive(IcoDropDown.Get(), true);
  if (row.extra == Extra::Wood) SetActive(WorldObject(index), false);
  SetActive(MyHand.Get(), true);
  SetActive(model, true);
  SetAnimate(row.pose);

  switch (row.extra) {
    case Extra::Meat:
      // The position is rewritten on every step while the meat is held; in a drop step the code
      // further down moves it again, to the drop point.
      if (engine::GameObject* meat = WorldObject(index)) {
        meat->transform.SetPosition(VariblesGlobal::game2_meatCoor);
      }
      break;
    case Extra::Code:
      if (engine::TextMesh* label = noteText.Get()) label->text = VariblesGlobal::CODEnumberGenerate;
      break;
    case Extra::Pistol:
      SetActive(IcoShoot.Get(), true);
      SetActive(IcoBullet.Get(), true);
      if (engine::Text* label = chargeCounter.Get()) label->text = std::to_string(VariblesGlobal::Ammo);
      break;
    case Extra::None:
    case Extra::Wood:
      break;
  }

  // Tested before the drop, so a used-up item does not reappear in the world even when a drop was
  // requested in the same frame.
  if (IsUsedUp(row)) {
    SetActive(IcoDropDown.Get(), false);
    VariblesGlobal::ActionDropDown = DropAction::None;
    PutAway(model);
    // The emptied name counts as a change in the next Update, which runs this row once more; the
    // item stays out of the world as long as IsUsedUp still holds then.
    VariblesGlobal::SelectObject = "";
    AnimT2 = "";
    return;
  }

  if (VariblesGlobal::ActionDropDown == DropAction::None) return;

  // Drop: the item goes back into the world at the drop point.
  SetActive(IcoDropDown.Get(), false);
  if (row.extra == Extra::Pistol) {
    SetActive(IcoBullet.Get(), false);
    SetActive(IcoShoot.Get(), false);
  }
  // Clearing the request makes one request cause one drop.
  VariblesGlobal::ActionDropDown = DropAction::None;
  PutAway(model);
  if (engine::GameObject* item = WorldObject(index)) {
    item->SetActive(true);
    engine::Vec3 dropPoint =
        FPSimpulse ? FPSimpulse->transform.Position() : GetTransform().Position();
    // The offset is added without rotation: with the drop point at (2, 1, 5), the Axe lands at
    // (2.6, 1, 5) whichever way the player faces.
    item->transform.SetPosition(dropPoint + row.dropOffset);
  }
  // Forgetting the pose makes the next SetAnimate write the animator again, even if the next item
  // uses the same pose.
  AnimT2 = "";
}

void MeHuman::PutAway(engine::GameObject* model) {
  SetActive(MyHand.Get(), false);
  SetActive(model, false);
}

// Also cancels a pending drop request, which would otherwise wait and drop the next item as soon
// as it was held.
void MeHuman::EmptyHand() {
  SetActive(MyHand.Get(), false);
  SetActive(IcoDropDown.Get(), false);
  VariblesGlobal::ActionDropDown = DropAction::None;
  AnimT2 = "";
}

bool MeHuman::IsUsedUp(const HeldItem& row) const {
  switch (row.usedUp) {
    case UsedUp::Never:
      return false;
    case UsedUp::WhenObjectExists:
      return GetWorld().Find(row.consumer) != nullptr;
    case UsedUp::WhenFuelled:
      return VariblesGlobal::carBenzin != 0;
  }
  return false;
}

// The initial empty name and null row already agree, since no table row has an empty name. The
// cached pointer stays valid because the table is static.
const HeldItem* MeHuman::RowOf(const std::string& name) {
  if (name != cachedName) {
    cachedName = name;
    cachedRow = FindHeldItem(name);
  }
  return cachedRow;
}

engine::GameObject* MeHuman::WorldObject(size_t row) {
  // Bind fills looseBoard instead of the list slot for the Wood row, so reading worldObjects
  // directly would find nothing there.
  return kHeldItems[row].extra == Extra::Wood ? looseBoard.Get() : worldObjects[row].Get();
}

void MeHuman::SetAnimate(const std::string& name) {
  if (name == AnimT2) return;
  AnimT2 = name;
  engine::Animator* animator = handAnimator.Get();
  if (!animator) return;
  // All poses are cleared first so that only the requested one is left true.
  for (const char* pose : kHandPoses) animator->SetBool(pose, false);
  animator->SetBool(name, true);
}

}  // namespace game
