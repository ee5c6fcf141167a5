/*
 * Turns the services JSON file into a ServicesConfig with a list of the problems found.
 * LoadServicesConfig fetches the file through the world's content and does the logging, while
 * ReadServicesConfig only judges the JSON it is given and so works on a document from elsewhere
 * too. The advertising account is taken whole or not at all; each notice link stands on its own.
 */
#include "game/core/ServicesConfig.h"

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <filesystem>

namespace game {

namespace {

// Written as plain ranges so that the answer does not depend on the locale and a negative char is
// simply refused.
bool IsLetterDigitOrUnderscore(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

std::string Where(std::string_view section, std::string_view key) {
  return std::string(kServicesFile) + ": " + std::string(section) + "." + std::string(key);
}

// The string at section.key, or nullopt (with a problem when present but not a string).
std::optional<std::string> StringAt(const nlohmann::json& section, std::string_view sectionName,
                                    const char* key, std::vector<std::string>& problems) {
  auto it = section.find(key);
  if (it == section.end()) return std::nullopt;
  if (!it->is_string()) {
    problems.push_back(Where(sectionName, key) + " must be a text");
    return std::nullopt;
  }
  return it->get<std::string>();
}

// Checks every value even after one has failed, so a single run reports all that is wrong with the
// account.
std::optional<AdvertisingAccount> ReadAccount(const nlohmann::json& section,
                                              std::vector<std::string>& problems) {
  AdvertisingAccount account;
  bool good = true;
  struct Value {
    const char* key;
    std::string* out;
    bool (*check)(std::string_view);
    const char* format;
  };
  const Value values[] = {
      {"sdkKey", &account.sdkKey, &IsSdkKey, "86 letters, digits or \"_\""},
      {"interstitialAdUnitId", &account.interstitialAdUnitId, &IsAdUnitId, "16 lowercase hexadecimal digits"},
      {"rewardedAdUnitId", &account.rewardedAdUnitId, &IsAdUnitId, "16 lowercase hexadecimal digits"},
  };
  for (const Value& v : values) {
    std::optional<std::string> text = StringAt(section, "advertising", v.key, problems);
    if (!text) {
      // StringAt has already reported a value that is not a string, so only an absent key is added
      // here; a number under "sdkKey" would otherwise be reported twice.
      if (!section.contains(v.key)) problems.push_back(Where("advertising", v.key) + " is missing");
      good = false;
      continue;
    }
    if (!v.check(*text)) {
      // The length only: the value itself is the publisher's and stays out of the log.
      problems.push_back(Where("advertising", v.key) + " must be " + v.format + " (the value set has " +
                         std::to_string(text->size()) + " characters)");
      good = false;
      continue;
    }
    *v.out = *text;
  }
  if (!good) return std::nullopt;
  return account;
}

}  // namespace

bool IsSdkKey(std::string_view text) {
  if (text.size() != 86) return false;
  for (char c : text) {
    if (!IsLetterDigitOrUnderscore(c)) return false;
  }
  return true;
}

// Upper case is refused: "0123456789abcdef" passes, "0123456789ABCDEF" does not.
bool IsAdUnitId(std::string_view text) {
  if (text.size() != 16) return false;
  for (char c : text) {
    if (!IsLowerHex(c)) return false;
  }
  return true;
}

ServicesConfig ReadServicesConfig(const nlohmann::json* file) {
  ServicesConfig config;
  if (!file) {
    config.problems.push_back(std::string(kServicesFile) + " is missing: no advertising, no notice");
    return config;
  }
  if (!file->is_object()) {
    config.problems.push_back(std::string(kServicesFile) + " must hold one JSON object");
    return config;
  }
  if (auto it = file->find("advertising"); it != file->end() && it->is_object()) {
    config.advertising = ReadAccount(*it, config.problems);
  } else {
    config.problems.push_back(std::string(kServicesFile) + ": \"advertising\" is missing or not an object");
  }
  // The notice is optional: without such an object both links keep their defaults and no problem
  // is noted.
  if (auto it = file->find("notice"); it != file->end() && it->is_object()) {
    if (auto url = StringAt(*it, "notice", "sendUrl", config.problems)) config.notice.sendUrl = *url;
    if (auto url = StringAt(*it, "notice", "btnJsnLink", config.problems)) config.notice.btnJsnLink = *url;
  }
  return config;
}

ServicesConfig LoadServicesConfig(const engine::World& world) {
  engine::Content* content = world.GetContent();
  const nlohmann::json* file = nullptr;
  // The error_code overload makes a failing file system query count as no file instead of
  // throwing.
  if (std::error_code ec; content && std::filesystem::is_regular_file(content->Root() / kServicesFile, ec)) {
    engine::ContentErrors errors;
    file = content->ReadJson(kServicesFile, errors);
    for (auto& e : errors) engine::Log::Error(e.ToString());
  }
  ServicesConfig config = ReadServicesConfig(file);
  for (const std::string& problem : config.problems) {
    // The problem's text is part of the key, so different problems each get their line while a
    // repeated load adds none.
    engine::Log::Once(engine::LogLevel::Error, "services:" + problem, problem);
  }
  if (!config.advertising) {
    engine::Log::Once(engine::LogLevel::Error, "services:no-ads",
                      std::string(kServicesFile) + ": the advertising account is not usable; no advertisements are shown");
  }
  return config;
}

}  // namespace game
