/*
 * Keeps the subscriptions and the event queue that SDK implementations share, and drives them once
 * a frame. Post fills the queue from whichever thread raised the event; DeliverEvents empties it
 * on the main thread, reports each outcome, writes some to the event log and calls the matching
 * handlers. AdvertisingService owns the SDK and ticks it before delivering, so events posted by a
 * tick go out in the same frame.
 */
#include "engine/platform/AdvertisingSdk.h"

#include "engine/core/EventLog.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

const char* AdFormatName(AdFormat format) {
  return format == AdFormat::Interstitial ? "interstitial" : "rewarded";
}

const char* AdEventName(AdEventType type) {
  switch (type) {
    case AdEventType::Initialized: return "initialized";
    case AdEventType::Loaded: return "loaded";
    case AdEventType::LoadFailed: return "load failed";
    case AdEventType::DisplayFailed: return "display failed";
    case AdEventType::Displayed: return "displayed";
    case AdEventType::Clicked: return "clicked";
    case AdEventType::Hidden: return "hidden";
    case AdEventType::RewardReceived: return "reward received";
    case AdEventType::RevenuePaid: return "revenue paid";
  }
  // Reached only by a value outside the enum; the switch has no default, so compilers can warn
  // when a new event type is left out.
  return "?";
}

int AdvertisingSdk::OnInitialized(Handler handler) {
  // The format and type here are fillers: matching goes by the `initialized` flag alone.
  subscriptions.push_back({nextId, true, AdFormat::Interstitial, AdEventType::Initialized, std::move(handler)});
  return nextId++;
}

int AdvertisingSdk::On(AdFormat format, AdEventType type, Handler handler) {
  subscriptions.push_back({nextId, false, format, type, std::move(handler)});
  return nextId++;
}

void AdvertisingSdk::Unsubscribe(int id) {
  // An unknown or already removed id changes nothing.
  std::erase_if(subscriptions, [id](const Subscription& s) { return s.id == id; });
}

void AdvertisingSdk::Post(AdEvent event) {
  std::lock_guard lock(queueMutex);
  queue.push_back(std::move(event));
}

void AdvertisingSdk::DeliverEvents(Outside* outside) {
  std::vector<AdEvent> events;
  {
    std::lock_guard lock(queueMutex);
    // The lock covers only the swap. A handler that calls Post would otherwise lock the same
    // non-recursive mutex twice.
    events.swap(queue);
  }
  for (const AdEvent& event : events) {
    const char* format = AdFormatName(event.format);
    if (outside) {
      nlohmann::json outcome = {{"event", AdEventName(event.type)}, {"unit", event.adUnitId}};
      // Initialized belongs to no format, so the event's default value is left out.
      if (event.type != AdEventType::Initialized) outcome["format"] = format;
      if (!event.error.codeName.empty()) outcome["error"] = event.error.codeName;
      outside->Check("ad", outcome);
    }
    if (event.type == AdEventType::Displayed) EventLog::Record("ad_shown", {{"format", format}});
    if (event.type == AdEventType::RewardReceived) EventLog::Record("ad_rewarded", {{"format", format}});
    if (event.type == AdEventType::Hidden) EventLog::Record("ad_closed", {{"format", format}});

    bool initialized = event.type == AdEventType::Initialized;
    // A handler may subscribe or unsubscribe others: take the ids first and look each up again.
    std::vector<int> ids;
    for (const Subscription& s : subscriptions) {
      // Initialized events reach OnInitialized subscriptions only, and those receive nothing else.
      if (s.initialized != initialized) continue;
      if (!initialized && (s.format != event.format || s.type != event.type)) continue;
      ids.push_back(s.id);
    }
    for (int id : ids) {
      auto it = std::find_if(subscriptions.begin(), subscriptions.end(),
                             [id](const Subscription& s) { return s.id == id; });
      // Removed by an earlier handler of this same event, so it is no longer called.
      if (it == subscriptions.end()) continue;
      Handler handler = it->handler;  // a copy: the handler may unsubscribe itself
      handler(event);
    }
  }
}

AdvertisingService* AdvertisingService::Of(const World& world) {
  return world.GetSystem<AdvertisingService>();
}

// Replacing the SDK destroys the old one together with its subscriptions and undelivered events;
// handlers must be subscribed again on the new one.
void AdvertisingService::SetSdk(std::unique_ptr<AdvertisingSdk> newSdk) { sdk = std::move(newSdk); }

void AdvertisingService::AfterUpdate(World& world) {
  if (!sdk) return;
  // Unscaled time keeps the SDK running while the game clock is stopped.
  sdk->Tick(world.time.unscaledDeltaTime());
  sdk->DeliverEvents(&world.outside);
}

}  // namespace engine
