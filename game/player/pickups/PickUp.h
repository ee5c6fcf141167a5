#pragma once
// The shape every pick-up shares: a tap within reach takes it. A take advances the kind's
// advertisement counter, shows the kind's message, names the item as held and hides (or keeps,
// or removes) the object it lies on; the interaction controller then shows it in the hand.
// A kind states its row (PickUpKind) and, where it differs, a tool test on the press or extra
// effects of the take.
#include "game/player/InfoBox.h"
#include "game/player/TapTarget.h"

#include <string>
#include <type_traits>

namespace game {

// What the take does with the pick-up's own object, as its last step.
enum class OwnObject { Deactivate, Keep, Destroy };
// Whether the message shows before or after the held name is written.
enum class MessageAt { BeforeHolding, AfterHolding };

struct PickUpKind {
  const char* counterKey;                // preference key of the advertisement counter
  const char* heldName = "";             // written into SelectObject; "" when nothing is held
  float reach = 3.0f;                    // reach of press and release
  const std::string* message = nullptr;  // a slot of the text table, read when shown
  MessageAt messageAt = MessageAt::BeforeHolding;
  OwnObject own = OwnObject::Deactivate;
};

class PickUp : public TapTarget {
 public:
  explicit PickUp(const PickUpKind& kind) : kind(kind) {}

  // The take: counter, message and held name in the kind's order, the kind's own effects,
  // then the own object.
  void TakeObject();

  const PickUpKind& Kind() const { return kind; }

  InfoBoxChannel messages;

 protected:
  float Reach() const override { return kind.reach; }
  void OnTap() override { TakeObject(); }
  // What a kind does besides the common steps, just before its own object is handled.
  virtual void OtherEffects() {}
  // Press test of kinds that need a tool in hand: true when `item` is held; otherwise the
  // message is shown and the press does not count.
  bool RequireHeld(const char* item, const std::string& message);

 private:
  void ShowKindMessage();
  const PickUpKind kind;
};

// Pick-ups that lie where the drop icon may cover them: a release made on the drop icon (the
// pointer over the interface with the drop icon selected) does not take them.
class GuardedPickUp : public PickUp {
 public:
  static constexpr const char* kDropIcon = "IcoDropDown";

  using PickUp::PickUp;

  // The last release was made on the drop icon.
  bool ClickUI = false;

  void OnMouseUp() override;

 protected:
  bool AcceptRelease() override { return !ClickUI; }
};

// The fields every pick-up shows to content and scripts.
template <class T>
void BindPickUp(engine::TypeBuilder<T>& t) {
  t.Field("clickTime", static_cast<float T::*>(&T::clickTime))
      .FindsObject("FPSController", &T::Player);
  BindInfoBox(t, &T::messages);
  if constexpr (std::is_base_of_v<GuardedPickUp, T>) {
    t.Field("ClickUI", static_cast<bool T::*>(&T::ClickUI));
  }
}

}  // namespace game
