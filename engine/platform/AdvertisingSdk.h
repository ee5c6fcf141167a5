#pragma once
// The advertising SDK as the game sees it: set the key, initialise, and per format (interstitial,
// rewarded) and unit identifier load, ask whether one is ready, show. What happens comes back as
// events, which an SDK may raise on any thread: they are queued and delivered to the subscribed
// handlers on the main thread, once a frame after Update (AdvertisingService). An event that no
// handler is subscribed to is dropped, as a real SDK drops callbacks nobody registered.
//
// Two implementations: ScriptedAdSdk for tests, HouseAds (engine/ui) for the desktop and headless
// runs, which serves the game's own advertisements as full-screen panels.
#include "engine/core/System.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class Outside;

enum class AdFormat { Interstitial, Rewarded };
const char* AdFormatName(AdFormat format);  // "interstitial", "rewarded"

enum class AdEventType {
  Initialized,     // the SDK is ready for loads (no format)
  Loaded,
  LoadFailed,
  DisplayFailed,
  Displayed,
  Clicked,
  Hidden,          // the player closed it
  RewardReceived,  // rewarded only: watched to the end
  RevenuePaid,
};
const char* AdEventName(AdEventType type);

// Why a load or a show failed: a numeric code and its name ("NoFill", "NoNetwork", ...).
struct AdError {
  int code = 0;
  std::string codeName;
};

struct AdEvent {
  AdEventType type = AdEventType::Initialized;
  AdFormat format = AdFormat::Interstitial;
  std::string adUnitId;
  AdError error;  // for LoadFailed and DisplayFailed
};

class AdvertisingSdk {
 public:
  using Handler = std::function<void(const AdEvent&)>;

  virtual ~AdvertisingSdk() = default;

  virtual void SetSdkKey(const std::string& key) = 0;
  // Raises Initialized when done.
  virtual void Initialize() = 0;
  // Raises Loaded or LoadFailed. A load while one of that format is loading, ready or showing
  // changes nothing.
  virtual void Load(AdFormat format, const std::string& adUnitId) = 0;
  virtual bool IsReady(AdFormat format, const std::string& adUnitId) const = 0;
  // Raises Displayed (and later Hidden, for rewarded ones RewardReceived first when watched to
  // the end), or DisplayFailed.
  virtual void Show(AdFormat format, const std::string& adUnitId) = 0;
  // Called once a frame on the main thread before the events are delivered.
  virtual void Tick(float /*unscaledDeltaSeconds*/) {}

  // Subscriptions; each returns an id for Unsubscribe.
  int OnInitialized(Handler handler);
  int On(AdFormat format, AdEventType type, Handler handler);
  void Unsubscribe(int id);

  // Queues an event; any thread.
  void Post(AdEvent event);
  // Delivers the queued events in order; main thread only. Events posted meanwhile (a handler
  // that loads again) wait for the next delivery. Records "ad_shown", "ad_rewarded" and
  // "ad_closed" in the event log. With `outside`, each outcome is also told to it as "ad"
  // {event, format, unit, error}: a recording keeps it and a replay checks it comes again.
  // (The house advertisements work out their outcomes inside the game, from the network's
  // answers and the player's presses, so a replay gets the same ones by itself.)
  void DeliverEvents(Outside* outside = nullptr);

 private:
  struct Subscription {
    int id;
    bool initialized;  // the Initialized subscription (no format)
    AdFormat format;
    AdEventType type;
    Handler handler;
  };
  std::vector<Subscription> subscriptions;
  int nextId = 1;
  std::mutex queueMutex;
  std::vector<AdEvent> queue;
};

// The world's advertising SDK: owns it, ticks it and delivers its events each frame after Update.
// Without an SDK set there are no advertisements (the manager logs that and serves no ads).
class AdvertisingService : public System {
 public:
  static AdvertisingService* Of(const World& world);

  void SetSdk(std::unique_ptr<AdvertisingSdk> sdk);
  AdvertisingSdk* Sdk() const { return sdk.get(); }

  void AfterUpdate(World& world) override;

 private:
  std::unique_ptr<AdvertisingSdk> sdk;
};

}  // namespace engine
