#pragma once
// The seam between the game and its advertising manager: the manager behaviour registers
// itself here when it wakes, and every interstitial request of the game goes through
// RequestInterstitial. Tests install a fake manager.
#include <functional>

namespace engine {
class World;
}

namespace game {

class AdvertisingManager {
 public:
  virtual ~AdvertisingManager() = default;

  // Shows the loaded interstitial if one is ready; otherwise does nothing.
  virtual void ShowInterstitial() = 0;
  // Shows a rewarded advertisement if one is ready and runs `reward` once it was watched to the
  // end; runs `failure` at once when none is ready.
  virtual void ShowRewardedAd(std::function<void()> reward, std::function<void()> failure) = 0;

  // The manager registered in `world`, or null. Each world keeps its own registration (a new
  // world starts without one); a manager that is a scene component reads as null once it has
  // been freed, so a stale registration never dangles.
  static AdvertisingManager* Of(const engine::World& world);
  // Registers `manager` in `world` (null unregisters).
  static void Register(const engine::World& world, AdvertisingManager* manager);
  // The same for the current world (the front end's, or a test's fake manager).
  static AdvertisingManager* Current();
  static void SetCurrent(AdvertisingManager* manager);
};

// Asks the registered manager for an interstitial and records "ad_requested" {"format":
// "interstitial"}. Without a manager the request is skipped.
void RequestInterstitial();

// Asks the registered manager for a rewarded advertisement and records "ad_requested"
// {"format": "rewarded"}: `reward` runs once it was watched to the end, `failure` when none is
// ready. Without a manager none is ready: `failure` runs at once. A screen that may be gone by
// the time the answer comes guards its actions itself (an engine::Ref to itself).
void RequestRewardedAd(std::function<void()> reward, std::function<void()> failure);

}  // namespace game
