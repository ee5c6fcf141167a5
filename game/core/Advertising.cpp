#include "game/core/Advertising.h"

#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

#include <memory>
#include <utility>

namespace game {

namespace {

struct Registration {
  AdvertisingManager* manager = nullptr;
  // Set when the manager is an engine object (the manager behaviour): its alive token.
  std::weak_ptr<void> alive;
  bool tracked = false;
};

// One registration a world: a new world (a new test) starts without a manager.
Registration& Registered() { return engine::CurrentService<Registration>(); }

}  // namespace

AdvertisingManager* AdvertisingManager::Current() {
  Registration& r = Registered();
  if (r.tracked && r.alive.expired()) r = Registration{};
  return r.manager;
}

void AdvertisingManager::SetCurrent(AdvertisingManager* manager) {
  Registration& r = Registered();
  r = Registration{};
  r.manager = manager;
  if (auto* object = dynamic_cast<engine::Object*>(manager)) {
    r.alive = object->AliveToken();
    r.tracked = true;
  }
}

void RequestInterstitial() {
  AdvertisingManager* manager = AdvertisingManager::Current();
  if (!manager) {
    engine::Log::Once(engine::LogLevel::Info, "ads:no-manager",
                      "no advertising manager yet: interstitial requests are skipped");
    return;
  }
  engine::EventLog::Record("ad_requested", {{"format", "interstitial"}});
  manager->ShowInterstitial();
}

void RequestRewardedAd(std::function<void()> reward, std::function<void()> failure) {
  engine::EventLog::Record("ad_requested", {{"format", "rewarded"}});
  AdvertisingManager* manager = AdvertisingManager::Current();
  if (!manager) {
    engine::Log::Once(engine::LogLevel::Info, "ads:no-manager-rewarded",
                      "no advertising manager yet: no rewarded advertisement is ever ready");
    if (failure) failure();
    return;
  }
  manager->ShowRewardedAd(std::move(reward), std::move(failure));
}

}  // namespace game
