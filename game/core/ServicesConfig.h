#pragma once
// The game's service settings, from the content file "services.json": the advertising account
// (SDK key and the two unit identifiers) and the two addresses of the remote notice. None of
// these values is ever written in code.
//
//   {"advertising": {"sdkKey": "...", "interstitialAdUnitId": "...", "rewardedAdUnitId": "..."},
//    "notice": {"sendUrl": "https://...", "btnJsnLink": "https://..."}}
//
// The account values are checked against their formats when read; a wrong one is named in the
// log (never its value: a key is a secret) and advertising stays off. A missing file or
// section means no advertising account and no notice.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class World;
}

namespace game {

struct AdvertisingAccount {
  std::string sdkKey;
  std::string interstitialAdUnitId;
  std::string rewardedAdUnitId;
};

struct NoticeAddresses {
  std::string sendUrl;
  std::string btnJsnLink;
};

struct ServicesConfig {
  std::optional<AdvertisingAccount> advertising;  // only when all three values are well formed
  NoticeAddresses notice;
  std::vector<std::string> problems;  // one readable line each, naming the file and the key
};

constexpr const char* kServicesFile = "services.json";

// The SDK key: 86 characters, each a letter, a digit or "_".
bool IsSdkKey(std::string_view text);
// An advertising unit identifier: 16 lowercase hexadecimal digits.
bool IsAdUnitId(std::string_view text);

// Reads the settings from the parsed file (null: no file).
ServicesConfig ReadServicesConfig(const nlohmann::json* file);
// Reads "services.json" from the world's content; problems are logged.
ServicesConfig LoadServicesConfig(const engine::World& world);

}  // namespace game
