/*
 * Keeps advertisements loaded by reacting to SDK events. Awake settles which object is the
 * manager, Start fetches the SDK and the account and initialises it, and the initialised event
 * attaches the handlers and asks for the first loads. From then on the handlers request the next
 * load after a failure or a close. The show methods act only when an advertisement is ready, and
 * OnDestroy detaches the handlers.
 */
#include "game/menus/Ads_Manager.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/ServicesConfig.h"

#include <algorithm>
#include <cmath>

namespace game {

using engine::AdEvent;
using engine::AdEventType;
using engine::AdFormat;
using engine::Log;

void Ads_Manager::Bind(engine::TypeBuilder<Ads_Manager>& t) {
  t.Field("InterstitialAdUnitId", &Ads_Manager::InterstitialAdUnitId)
      .Field("RewardedAdUnitId", &Ads_Manager::RewardedAdUnitId)
      .Field("interstitialRetryAttempt", &Ads_Manager::interstitialRetryAttempt)
      .Field("rewardedRetryAttempt", &Ads_Manager::rewardedRetryAttempt)
      .Method("LoadInterstitial", &Ads_Manager::LoadInterstitial)
      .Method("LoadRewardedAd", &Ads_Manager::LoadRewardedAd)
      .Method("ShowInterstitial", &Ads_Manager::ShowInterstitial);
}

float Ads_Manager::RetryDelay(int failures) {
  // The clamp keeps the exponent within 0..6: one failure gives 2 s, three give 8 s, seven or more
  // give 64 s.
  return std::ldexp(1.0f, std::clamp(failures, 0, 6));
}

void Ads_Manager::Awake() {
  AdvertisingManager* current = AdvertisingManager::Of(GetWorld());
  if (current && current != this) {
    // One manager for the whole run: the copy in a later scene gives way to the first.
    redundant = true;
    SetEnabled(false);
    GetWorld().Destroy(&GetGameObject());
    return;
  }
  AdvertisingManager::Register(GetWorld(), this);
  GetWorld().DontDestroyOnLoad(&GetGameObject());
}

void Ads_Manager::Start() {
  if (redundant) return;
  engine::AdvertisingService* service = engine::AdvertisingService::Of(GetWorld());
  // While sdk stays null, loads and interstitial shows do nothing and a rewarded request goes
  // straight to its failure action.
  sdk = service ? service->Sdk() : nullptr;
  if (!sdk) {
    Log::Warning("Ads_Manager: no advertising SDK in this run; no advertisements are shown");
    return;
  }
  ServicesConfig config = LoadServicesConfig(GetWorld());
  if (!config.advertising) return;  // the reason is in the log already
  InterstitialAdUnitId = config.advertising->interstitialAdUnitId;
  RewardedAdUnitId = config.advertising->rewardedAdUnitId;

  // Subscribed before Initialize, so the event cannot be missed even if it is raised during that
  // call.
  subscriptions.push_back(sdk->OnInitialized([this](const AdEvent&) { OnSdkInitialized(); }));
  sdk->SetSdkKey(config.advertising->sdkKey);
  sdk->Initialize();
}

void Ads_Manager::OnDestroy() {
  engine::AdvertisingService* service = engine::AdvertisingService::Of(GetWorld());
  // The stored pointer is used only if the service still offers that same SDK. The handlers
  // capture this object, so they must be detached before it goes.
  if (sdk && service && service->Sdk() == sdk) {
    for (int id : subscriptions) sdk->Unsubscribe(id);
  }
  subscriptions.clear();
  sdk = nullptr;
  // A redundant copy is not the registered manager, so its destruction leaves the current one in
  // place.
  if (AdvertisingManager::Of(GetWorld()) == this) AdvertisingManager::Register(GetWorld(), nullptr);
}

// For each format the handlers are attached before the first load, so its result always finds
// them.
void Ads_Manager::OnSdkInitialized() {
  Log::Info("Advertising SDK initialised");
  SubscribeInterstitial();
  LoadInterstitial();
  SubscribeRewarded();
  LoadRewardedAd();
}

// Keeps the identifier for OnDestroy to unsubscribe. Needs a non-null sdk, which holds because it
// is reached only from the SDK's own initialised event.
void Ads_Manager::Subscribe(AdFormat format, AdEventType type, std::function<void(const AdEvent&)> handler) {
  subscriptions.push_back(sdk->On(format, type, std::move(handler)));
}

void Ads_Manager::SubscribeInterstitial() {
  const AdFormat f = AdFormat::Interstitial;
  Subscribe(f, AdEventType::Loaded, [this](const AdEvent&) {
    Log::Info("Interstitial loaded");
    interstitialRetryAttempt = 0;
  });
  Subscribe(f, AdEventType::LoadFailed, [this](const AdEvent& e) {
    // Counted before the delay is computed, so the first failure waits RetryDelay(1) = 2 s; a
    // successful load resets the count and the next failure waits 2 s again.
    ++interstitialRetryAttempt;
    Log::Warning("Interstitial failed to load with error code: " + e.error.codeName);
    Invoke(RetryDelay(interstitialRetryAttempt), [this] { LoadInterstitial(); });
  });
  // A failed show leaves the retry count alone and loads again without delay.
  Subscribe(f, AdEventType::DisplayFailed, [this](const AdEvent& e) {
    Log::Warning("Interstitial failed to display with error code: " + e.error.codeName);
    LoadInterstitial();
  });
  Subscribe(f, AdEventType::Hidden, [this](const AdEvent&) {
    Log::Info("Interstitial dismissed");
    LoadInterstitial();
  });
  Subscribe(f, AdEventType::RevenuePaid, [](const AdEvent&) { Log::Info("Interstitial revenue paid"); });
}

void Ads_Manager::SubscribeRewarded() {
  const AdFormat f = AdFormat::Rewarded;
  Subscribe(f, AdEventType::Loaded, [this](const AdEvent&) {
    Log::Info("Rewarded ad loaded");
    rewardedRetryAttempt = 0;
  });
  Subscribe(f, AdEventType::LoadFailed, [this](const AdEvent& e) {
    // The two formats count separately, so failing rewarded loads do not lengthen the interstitial
    // delay.
    ++rewardedRetryAttempt;
    Log::Warning("Rewarded ad failed to load with error code: " + e.error.codeName);
    Invoke(RetryDelay(rewardedRetryAttempt), [this] { LoadRewardedAd(); });
  });
  Subscribe(f, AdEventType::DisplayFailed, [this](const AdEvent& e) {
    Log::Warning("Rewarded ad failed to display with error code: " + e.error.codeName);
    LoadRewardedAd();
  });
  Subscribe(f, AdEventType::Displayed, [](const AdEvent&) { Log::Info("Rewarded ad displayed"); });
  Subscribe(f, AdEventType::Clicked, [](const AdEvent&) { Log::Info("Rewarded ad clicked"); });
  Subscribe(f, AdEventType::Hidden, [this](const AdEvent&) { LoadRewardedAd(); });
  Subscribe(f, AdEventType::RewardReceived, [this](const AdEvent&) { OnRewardReceived(); });
  Subscribe(f, AdEventType::RevenuePaid, [](const AdEvent&) { Log::Info("Rewarded ad revenue paid"); });
}

void Ads_Manager::OnRewardReceived() {
  Log::Info("Rewarded ad received reward");
  // The requester's action may fail (or there may be none): that must not take the manager down.
  try {
    // A missing action is thrown into the same handler as a failing one, so both are logged and
    // the load below still runs.
    if (!method) throw std::bad_function_call();
    method();
  } catch (...) {
    Log::Error("Error in Method Invoke....");
  }
  LoadRewardedAd();
}

void Ads_Manager::LoadInterstitial() {
  if (sdk) sdk->Load(AdFormat::Interstitial, InterstitialAdUnitId);
}

void Ads_Manager::LoadRewardedAd() {
  if (sdk) sdk->Load(AdFormat::Rewarded, RewardedAdUnitId);
}

// When nothing is ready the request is dropped silently; the caller gets no sign of it.
void Ads_Manager::ShowInterstitial() {
  if (sdk && sdk->IsReady(AdFormat::Interstitial, InterstitialAdUnitId)) {
    sdk->Show(AdFormat::Interstitial, InterstitialAdUnitId);
  }
}

// The failure action runs at once, before this returns, and is not kept. A refused request also
// leaves the stored reward action as it was.
void Ads_Manager::ShowRewardedAd(std::function<void()> reward, std::function<void()> failure) {
  if (sdk && sdk->IsReady(AdFormat::Rewarded, RewardedAdUnitId)) {
    // Stored before Show, so a reward event finds this request's action and not the previous one.
    method = std::move(reward);
    sdk->Show(AdFormat::Rewarded, RewardedAdUnitId);
    return;
  }
  if (failure) failure();
}

}  // namespace game
