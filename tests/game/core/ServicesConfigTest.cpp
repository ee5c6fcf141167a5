/*
 * Checks the format rules for the advertising account values and how a parsed services file
 * becomes a ServicesConfig. The two predicates are tried on texts just inside and just outside
 * their formats. ReadServicesConfig is then given a complete file, one with wrong and missing
 * values, and no usable file. The JSON is built in memory, so nothing is read from disk.
 */
#include "game/core/ServicesConfig.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Exactly 86 characters, 40 + 40 + 6, with both letter cases, the underscore and digits; two of
// the cases below shift this length by one.
const std::string kKey = std::string(40, 'a') + std::string(40, 'Z') + "_01234";

TEST(ServicesConfigTest, AccountValueFormats) {
  struct Case {
    std::string text;
    bool sdkKey;
    bool unitId;
  };
  const Case cases[] = {
      {kKey, true, false},
      {kKey.substr(1), false, false},                 // 85 characters
      {kKey + "x", false, false},                     // 87
      {std::string(85, 'a') + "-", false, false},     // a character outside the set
      {std::string(85, 'a') + "\xc3", false, false},  // a byte outside ASCII
      {"0123456789abcdef", false, true},
      {"0123456789ABCDEF", false, false},             // uppercase
      {"0123456789abcdeg", false, false},             // not hex
      {"0123456789abcde", false, false},              // 15 digits
      {"", false, false},
  };
  for (const Case& c : cases) {
    // Both predicates see every text, so a valid key must also fail as a unit id and the other way
    // round.
    EXPECT_EQ(IsSdkKey(c.text), c.sdkKey) << c.text;
    EXPECT_EQ(IsAdUnitId(c.text), c.unitId) << c.text;
  }
}

TEST(ServicesConfigTest, AWellFormedFileGivesTheAccountAndTheAddresses) {
  nlohmann::json file = {
      {"advertising", {{"sdkKey", kKey}, {"interstitialAdUnitId", "0123456789abcdef"}, {"rewardedAdUnitId", "fedcba9876543210"}}},
      {"notice", {{"sendUrl", "https://example.org/switch.json"}, {"btnJsnLink", "https://example.org/link.json"}}}};
  ServicesConfig config = ReadServicesConfig(&file);
  // A fatal check, because the lines below dereference config.advertising.
  ASSERT_TRUE(config.advertising);
  EXPECT_EQ(config.advertising->sdkKey, kKey);
  EXPECT_EQ(config.advertising->rewardedAdUnitId, "fedcba9876543210");
  EXPECT_EQ(config.notice.sendUrl, "https://example.org/switch.json");
  EXPECT_EQ(config.notice.btnJsnLink, "https://example.org/link.json");
  EXPECT_TRUE(config.problems.empty());
}

TEST(ServicesConfigTest, WrongOrMissingValuesAreNamedWithoutTheirValue) {
  nlohmann::json file = {
      {"advertising", {{"sdkKey", "secret-but-short"}, {"interstitialAdUnitId", 42}}},
      {"notice", {{"sendUrl", true}}}};
  ServicesConfig config = ReadServicesConfig(&file);
  EXPECT_FALSE(config.advertising);
  std::string all;
  // Joined into one text so that the checks do not depend on the order of the problems and a
  // failure prints them all.
  for (auto& p : config.problems) all += p + "\n";
  EXPECT_NE(all.find("services.json: advertising.sdkKey must be 86 letters"), std::string::npos) << all;
  EXPECT_NE(all.find("advertising.interstitialAdUnitId must be a text"), std::string::npos) << all;
  EXPECT_NE(all.find("advertising.rewardedAdUnitId is missing"), std::string::npos) << all;
  EXPECT_NE(all.find("notice.sendUrl must be a text"), std::string::npos) << all;
  EXPECT_EQ(all.find("secret-but-short"), std::string::npos) << "never the value itself";
  EXPECT_TRUE(config.notice.sendUrl.empty());
}

TEST(ServicesConfigTest, NoFileOrNotAnObjectMeansNoAdvertisingAndNoNotice) {
  nlohmann::json list = nlohmann::json::array();
  // An empty array is valid JSON but not an object; like the null pointer it must give exactly one
  // problem, not one for each field.
  const nlohmann::json* files[] = {nullptr, &list};
  for (const nlohmann::json* file : files) {
    ServicesConfig config = ReadServicesConfig(file);
    EXPECT_FALSE(config.advertising);
    EXPECT_TRUE(config.notice.sendUrl.empty());
    EXPECT_EQ(config.problems.size(), 1u);
  }
}

}  // namespace
}  // namespace game
