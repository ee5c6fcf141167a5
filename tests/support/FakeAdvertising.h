#pragma once
// An advertising manager for tests: counts the interstitials asked for; a rewarded ad always
// fails (no network in tests).
#include "game/core/Advertising.h"

#include <functional>

namespace testing_support {

struct FakeAdvertising : game::AdvertisingManager {
  int interstitials = 0;
  void ShowInterstitial() override { ++interstitials; }
  void ShowRewardedAd(std::function<void()>, std::function<void()> failure) override {
    if (failure) failure();
  }
};

}  // namespace testing_support
