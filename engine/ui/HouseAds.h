#pragma once
// The advertising SDK of the desktop (and of headless runs): it serves the game's own "house"
// advertisements, cards kept as content, as full-screen panels over the game.
//
// - A load fills after `fillSeconds` (real time) with the next card, but only while the network
//   is reachable (AppServices::InternetReachable); otherwise it fails with "NoNetwork".
// - An interstitial shows its card with a close button; closing it raises Hidden.
// - A rewarded one shows a countdown of `rewardSeconds` (real time, so a paused game still
//   counts); when it reaches zero the reward is raised. Closing it earlier rewards nothing.
// - A press on the card raises Clicked.
// The panels outlive scene loads (a level may start under an interstitial) and take every
// interface press while open.
//
// The catalogue (content file, e.g. "ads.json"):
//   {"fillSeconds": 0.5, "rewardSeconds": 5,
//    "panels": {"interstitial": "Ads/Interstitial", "rewarded": "Ads/Rewarded"},
//    "countdown": "Reward in {s} s", "earned": "Reward earned",
//    "cards": [{"title": "...", "body": "...", "color": "#1d3b2a"}, ...]}
// Any text may instead be an object of languages ({"English": "...", "German": "..."}); the
// system language is taken, else English. A panel prefab holds "AdCard" (an Image, a Button),
// "AdCard/AdTitle" and "AdCard/AdBody" (Texts), "AdClose" (a Button) and, for rewarded ones,
// "AdCountdown" (a Text).
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/platform/AdvertisingSdk.h"

#include <nlohmann/json.hpp>

#include <array>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class World;

class HouseAds : public AdvertisingSdk {
 public:
  struct Card {
    nlohmann::json title;  // a text or an object of languages
    nlohmann::json body;
    Color color{0.1f, 0.12f, 0.16f, 1.0f};
  };

  // Problems in the catalogue are logged, naming `fileName` and the key; a catalogue without
  // a usable card fills nothing (loads fail with "NoFill").
  HouseAds(World& world, const nlohmann::json& catalogue, std::string fileName = "ads.json");

  void SetSdkKey(const std::string& key) override { sdkKey = key; }
  void Initialize() override;
  void Load(AdFormat format, const std::string& adUnitId) override;
  bool IsReady(AdFormat format, const std::string& adUnitId) const override;
  void Show(AdFormat format, const std::string& adUnitId) override;
  void Tick(float unscaledDeltaSeconds) override;

  // The panel on screen, or null.
  GameObject* Panel() const;
  size_t CardCount() const { return cards.size(); }
  float RewardSeconds() const { return rewardSeconds; }

  // The text for the system language out of a text or an object of languages.
  static std::string PickText(const nlohmann::json& text);

 private:
  enum class State { Idle, Loading, Ready, Showing };
  struct Slot {
    State state = State::Idle;
    std::string unit;
    float fillLeft = 0;
    size_t card = 0;
    Ref<GameObject> panel;
    float countdown = 0;  // rewarded: seconds left to the reward
    bool rewarded = false;
  };

  Slot& SlotOf(AdFormat format) { return slots[size_t(format)]; }
  const Slot& SlotOf(AdFormat format) const { return slots[size_t(format)]; }
  void FinishLoad(AdFormat format);
  bool OpenPanel(AdFormat format);
  void Close(AdFormat format);
  void UpdateCountdown(Slot& slot);

  World& world;
  std::string sdkKey;
  bool initialized = false;
  float fillSeconds = 0.5f;
  float rewardSeconds = 5.0f;
  std::array<std::string, 2> panelResources{"Ads/Interstitial", "Ads/Rewarded"};
  nlohmann::json countdownText = "Reward in {s} s";
  nlohmann::json earnedText = "Reward earned";
  std::vector<Card> cards;
  size_t nextCard = 0;
  std::array<Slot, 2> slots;
};

}  // namespace engine
