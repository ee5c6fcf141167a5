#pragma once
// The game's own page in the app store, where the rating buttons send the player.
#include <string>
#include <string_view>

namespace game {

// "https://play.google.com/store/apps/details?id=<application id>", the id percent-encoded
// where it holds anything but letters, digits, '.', '_', '-' and '~'.
std::string StorePageUrl(std::string_view applicationId);

// Opens the store page of the running application. False when it could not be opened (no
// application identifier, or the browser could not be started).
bool OpenStorePage();

}  // namespace game
