/*
 * Feeds ParseSendManagerData a table of bodies and checks whether each yields a record, and with
 * which two texts. A body that is a well-formed object gives a record even if both texts are
 * missing, while other input gives no record at all.
 */
#include "game/menus/SendManagerData.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(SendManagerDataTest, ReadsTheTwoTextsOfAnObjectAndNothingElse) {
  struct Case {
    const char* name;
    std::string body;
    bool object;
    std::string value;
    std::string buttonLink;
  };
  // The brackets balance, so this is valid JSON syntax; a parser that recursed once per level
  // could run out of stack here instead of returning.
  std::string deep = std::string(30000, '[') + std::string(30000, ']');
  // In the NUL row the length is given as 17, the 16 visible characters plus the NUL, because a
  // string built from the bare literal would end before it.
  const Case cases[] = {
      {"both", R"({"value": "yes", "buttonLink": "https://example.org"})", true, "yes", "https://example.org"},
      {"other members ignored", R"({"x": [1, {"value": "no"}], "value": "yes"})", true, "yes", ""},
      {"members of other types stay empty", R"({"value": 1, "buttonLink": null})", true, "", ""},
      {"a nested object is not the record", R"({"data": {"value": "yes"}})", true, "", ""},
      {"the last of two equal keys", R"({"value": "no", "value": "yes"})", true, "yes", ""},
      {"escapes", R"({"value": "y\u0065s"})", true, "yes", ""},
      {"empty", "", false, "", ""},
      {"a list", R"(["yes"])", false, "", ""},
      {"a bare text", R"("yes")", false, "", ""},
      {"cut off", R"({"value": "yes")", false, "", ""},
      {"trailing bytes", R"({"value": "yes"} x)", false, "", ""},
      {"a NUL inside", std::string("{\"value\": \"yes\"}\0", 17), false, "", ""},
      {"not UTF-8", "{\"value\": \"\xff\xfe\"}", false, "", ""},
      {"nested thirty thousand deep", deep, false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<SendManagerData> data = ParseSendManagerData(c.body);
    ASSERT_EQ(data.has_value(), c.object);
    // Without a record there are no texts to compare, and reading through the empty optional would
    // be undefined.
    if (!data) continue;
    EXPECT_EQ(data->value, c.value);
    EXPECT_EQ(data->buttonLink, c.buttonLink);
  }
}

}  // namespace
}  // namespace game
