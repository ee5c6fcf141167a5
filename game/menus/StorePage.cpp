/*
 * Builds the address of the game's store page from the application identifier and opens it,
 * reporting failure to the caller as false.
 */
#include "game/menus/StorePage.h"

#include "engine/core/Log.h"
#include "engine/platform/AppServices.h"

#include <cstdio>

namespace game {

namespace {
constexpr const char* kDetailsPage = "https://play.google.com/store/apps/details";
}  // namespace

std::string StorePageUrl(std::string_view applicationId) {
  std::string url = std::string(kDetailsPage) + "?id=";
  // Read as unsigned char, so a byte above 127 is escaped as its two hex digits and not as a
  // sign-extended number.
  for (unsigned char c : applicationId) {
    bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (letterOrDigit || c == '.' || c == '_' || c == '-' || c == '~') {
      url += char(c);
    } else {
      // Room for the percent sign, two hex digits and the closing NUL: a space becomes "%20".
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", unsigned(c));
      url += escaped;
    }
  }
  return url;
}

bool OpenStorePage() {
  const std::string& id = engine::AppServices::ApplicationId();
  if (id.empty()) {
    engine::Log::Once(engine::LogLevel::Warning, "store page:no id", "no application identifier: no store page to open");
    return false;
  }
  return engine::AppServices::OpenURL(StorePageUrl(id));
}

}  // namespace game
