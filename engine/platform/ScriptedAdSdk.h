#pragma once
// An advertising SDK whose behaviour a test sets: loads that fail a number of times and then
// succeed, shows that fail, and a shown advertisement that the test finishes (watched to the
// end or closed early). Every call is counted. Events go through the normal queue, so they
// reach the handlers at the next delivery, as a real SDK's callbacks would.
#include "engine/platform/AdvertisingSdk.h"

#include <array>

namespace engine {

class ScriptedAdSdk : public AdvertisingSdk {
 public:
  struct PerFormat {
    // Set by the test.
    int loadFailuresLeft = 0;   // the next N loads fail
    int showFailuresLeft = 0;   // the next N shows of a ready advertisement fail
    AdError loadError{204, "NoFill"};
    AdError showError{-23, "FullscreenAdAlreadyShowing"};
    // Counted.
    int loadCalls = 0;
    int showCalls = 0;
    bool ready = false;
    bool loading = false;
    bool showing = false;
  };

  std::string sdkKey;
  int initializeCalls = 0;
  // Answers Initialize at once (the next delivery); false leaves it to the test's Initialized().
  bool autoInitialize = true;
  // Loads complete at the next delivery; false keeps them pending until CompleteLoads().
  bool autoCompleteLoads = true;

  PerFormat& Of(AdFormat format) { return formats[size_t(format)]; }
  const PerFormat& Of(AdFormat format) const { return formats[size_t(format)]; }

  void SetSdkKey(const std::string& key) override { sdkKey = key; }
  void Initialize() override;
  void Load(AdFormat format, const std::string& adUnitId) override;
  bool IsReady(AdFormat format, const std::string& adUnitId) const override;
  void Show(AdFormat format, const std::string& adUnitId) override;

  // Posts Initialized (when autoInitialize is off).
  void Initialized();
  // Finishes pending loads (when autoCompleteLoads is off), failing them while failures are left.
  void CompleteLoads();
  // Ends the advertisement on screen: watched to the end (rewarded: RewardReceived, then
  // Hidden) or closed early (Hidden only). A click first when `clicked`.
  void Finish(AdFormat format, bool watchedToEnd, bool clicked = false);

 private:
  void CompleteLoad(AdFormat format);
  std::array<PerFormat, 2> formats;
  std::array<std::string, 2> units;
};

}  // namespace engine
