/*
 * Plays an advertising SDK from counters and flags kept per format. A load goes from loading to
 * ready, a show turns ready into showing, and Finish ends the showing; each step posts the events
 * that report it. Failures left by the test are used up one at a time before anything succeeds.
 */
#include "engine/platform/ScriptedAdSdk.h"

namespace engine {

void ScriptedAdSdk::Initialize() {
  ++initializeCalls;
  if (autoInitialize) Initialized();
}

void ScriptedAdSdk::Initialized() { Post({AdEventType::Initialized, AdFormat::Interstitial, "", {}}); }

void ScriptedAdSdk::Load(AdFormat format, const std::string& adUnitId) {
  PerFormat& f = Of(format);
  ++f.loadCalls;
  // Remembered because CompleteLoad and Finish are given no unit; their events name the one passed
  // to the latest Load, even if that Load was otherwise ignored.
  units[size_t(format)] = adUnitId;
  // A repeated load is counted but posts no event.
  if (f.loading || f.ready || f.showing) return;
  f.loading = true;
  if (autoCompleteLoads) CompleteLoad(format);
}

void ScriptedAdSdk::CompleteLoads() {
  for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded}) {
    if (Of(format).loading) CompleteLoad(format);
  }
}

void ScriptedAdSdk::CompleteLoad(AdFormat format) {
  PerFormat& f = Of(format);
  f.loading = false;
  const std::string& unit = units[size_t(format)];
  // With loadFailuresLeft at 2, two loads post LoadFailed and the third posts Loaded.
  if (f.loadFailuresLeft > 0) {
    --f.loadFailuresLeft;
    Post({AdEventType::LoadFailed, format, unit, f.loadError});
    return;
  }
  f.ready = true;
  Post({AdEventType::Loaded, format, unit, {}});
}

bool ScriptedAdSdk::IsReady(AdFormat format, const std::string&) const { return Of(format).ready; }

void ScriptedAdSdk::Show(AdFormat format, const std::string& adUnitId) {
  PerFormat& f = Of(format);
  ++f.showCalls;
  if (!f.ready) {
    Post({AdEventType::DisplayFailed, format, adUnitId, {-24, "AdNotReady"}});
    return;
  }
  // Spent whether the show succeeds or fails, so another show needs a new load first.
  f.ready = false;
  if (f.showFailuresLeft > 0) {
    --f.showFailuresLeft;
    Post({AdEventType::DisplayFailed, format, adUnitId, f.showError});
    return;
  }
  f.showing = true;
  Post({AdEventType::Displayed, format, adUnitId, {}});
  Post({AdEventType::RevenuePaid, format, adUnitId, {}});
}

void ScriptedAdSdk::Finish(AdFormat format, bool watchedToEnd, bool clicked) {
  PerFormat& f = Of(format);
  if (!f.showing) return;
  f.showing = false;
  const std::string& unit = units[size_t(format)];
  if (clicked) Post({AdEventType::Clicked, format, unit, {}});
  if (watchedToEnd && format == AdFormat::Rewarded) Post({AdEventType::RewardReceived, format, unit, {}});
  Post({AdEventType::Hidden, format, unit, {}});
}

}  // namespace engine
