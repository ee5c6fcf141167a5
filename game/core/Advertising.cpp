/*
 * Keeps one advertising manager per world in a Registration service and passes the game's
 * advertisement requests on to it. Registering goes through Write and looking up through Read, so
 * whether the manager is still alive is judged in one place. The request functions look the
 * manager up anew on each call and keep no pointer to it.
 */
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
  // Needed because an empty weak_ptr also counts as expired: without this flag a manager that is
  // no engine object would be dropped at the first Read.
  bool tracked = false;
};

AdvertisingManager* Read(Registration& r) {
  if (r.tracked && r.alive.expired()) r = Registration{};
  return r.manager;
}

void Write(Registration& r, AdvertisingManager* manager) {
  r = Registration{};
  r.manager = manager;
  // The cast gives null for a null manager too, so unregistering ends with an empty, untracked
  // registration.
  if (auto* object = dynamic_cast<engine::Object*>(manager)) {
    r.alive = object->AliveToken();
    r.tracked = true;
  }
}

}  // namespace

AdvertisingManager* AdvertisingManager::Of(const engine::World& world) { return Read(world.Service<Registration>()); }

void AdvertisingManager::Register(const engine::World& world, AdvertisingManager* manager) {
  Write(world.Service<Registration>(), manager);
}

AdvertisingManager* AdvertisingManager::Current() { return Read(engine::CurrentService<Registration>()); }

void AdvertisingManager::SetCurrent(AdvertisingManager* manager) {
  Write(engine::CurrentService<Registration>(), manager);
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
  // Recorded before the lookup, so this request is counted even without a manager, unlike an
  // interstitial one.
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
