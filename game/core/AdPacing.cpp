#include "game/core/AdPacing.h"

#include "engine/platform/PreferenceStore.h"
#include "game/core/Advertising.h"

#include <limits>

namespace game {

void AdvanceAdCounter(std::string_view key, int threshold) {
  engine::PreferenceStore& prefs = engine::Prefs();
  int stored = prefs.GetInt(key, 0);
  // A hand-edited store could hold the largest integer; start over instead of overflowing.
  int count = stored == std::numeric_limits<int>::max() ? 0 : stored + 1;
  prefs.SetInt(key, count);
  if (count == threshold) {
    RequestInterstitial();
    prefs.SetInt(key, 0);
  }
}

}  // namespace game
