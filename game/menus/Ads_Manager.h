#pragma once
// The advertising manager: exactly one for the life of the process. It starts the advertising
// SDK with the account from services.json, keeps one interstitial and one rewarded
// advertisement loaded, shows them on request and runs the requester's reward action when a
// rewarded one was watched to the end.
//
// A failed load is tried again after 2^min(6, failures in a row) seconds (2, 4, ... 64, then 64
// for good); a close or a failed show loads the next one at once. Every event of the SDK is
// written to the log.
#include "engine/core/Behaviour.h"
#include "engine/platform/AdvertisingSdk.h"
#include "game/core/Advertising.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class Ads_Manager : public engine::Behaviour, public AdvertisingManager {
 public:
  // From services.json at start.
  std::string InterstitialAdUnitId;
  std::string RewardedAdUnitId;

  int interstitialRetryAttempt = 0;
  int rewardedRetryAttempt = 0;
  // The reward action of the last rewarded request.
  std::function<void()> method;

  static void Bind(engine::TypeBuilder<Ads_Manager>& t);

  // The delay before the next load after `failures` failed loads in a row: 2^min(6, failures) s.
  static float RetryDelay(int failures);

  // Becomes the current manager and stays across scene loads, or, when there is one already,
  // removes itself and does nothing more.
  void Awake() override;
  // Subscribes to the SDK's initialised event, sets the key and initialises the SDK.
  void Start() override;
  void OnDestroy() override;

  void LoadInterstitial();
  void LoadRewardedAd();

  void ShowInterstitial() override;
  void ShowRewardedAd(std::function<void()> reward, std::function<void()> failure) override;

  // True once this object gave way to an older manager.
  bool Redundant() const { return redundant; }

 private:
  void OnSdkInitialized();
  void SubscribeInterstitial();
  void SubscribeRewarded();
  void OnRewardReceived();
  void Subscribe(engine::AdFormat format, engine::AdEventType type,
                 std::function<void(const engine::AdEvent&)> handler);

  engine::AdvertisingSdk* sdk = nullptr;
  std::vector<int> subscriptions;
  bool redundant = false;
};

}  // namespace game
