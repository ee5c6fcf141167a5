#pragma once
// The interstitial pacing counters: most item, fixture and door actions count themselves in the
// preference store, and every third time (fourth for opening a door) an interstitial is asked
// for and the count starts again. Counters are independent and survive restarts of the app.
#include <string_view>

namespace game {

constexpr int kAdThreshold = 3;
constexpr int kOpenDoorAdThreshold = 4;  // the "Open_Door" counter

// The first step of a paced action: stored value of `key` + 1 is stored; when it now equals
// `threshold`, an interstitial is requested and 0 is stored.
void AdvanceAdCounter(std::string_view key, int threshold = kAdThreshold);

}  // namespace game
