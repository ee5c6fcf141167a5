/*
 * Renders text through the font layer and judges the resulting bitmaps by their line count, size
 * and ink, then checks UTF-8 decoding on its own. The fixture starts the fonts anew for each test,
 * and its Render helper turns a text, wrap width and pixel size into a bitmap. A wrap width of 0
 * leaves lines unwrapped.
 */
#include "engine/render/sdl/Fonts.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;

namespace {

// Rows of the bitmap that hold ink.
int InkedRows(const TextBitmap& b) {
  int rows = 0;
  for (int y = 0; y < b.height; ++y) {
    bool ink = false;
    // The alpha bytes lie row after row without padding. The scan of a row stops at its first
    // pixel above 128, so faint edge pixels do not count as ink.
    for (int x = 0; x < b.width && !ink; ++x) ink = b.alpha[size_t(y) * size_t(b.width) + size_t(x)] > 128;
    rows += ink;
  }
  return rows;
}

class FontsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(fonts.Init(error)) << error;
  }
  TextBitmap Render(const std::string& text, int wrap = 0, int size = 32) {
    TextStyle style;
    style.pixelSize = size;
    style.wrapWidth = wrap;
    TextBitmap b;
    EXPECT_TRUE(fonts.Render(text, style, b));
    return b;
  }
  Fonts fonts;
};

}  // namespace

TEST_F(FontsTest, TheFaceCoversEveryLanguageOfTheGame) {
  EXPECT_NE(fonts.PrimaryFile().find("NotoSansCJK"), std::string::npos) << fonts.PrimaryFile();
  for (const char* text : {"Main menu", "Главное меню", "Hauptmenü", "Ana menü ğüşıöç", "Menú principal", "メインメニュー"}) {
    TextBitmap b = Render(text);
    EXPECT_EQ(b.lines, 1) << text;
    EXPECT_GT(b.width, 60) << text;
    EXPECT_GT(InkedRows(b), 10) << text;
  }
}

TEST_F(FontsTest, LinesBreakAtNewlinesAndAtTheWrapWidth) {
  TextBitmap two = Render("first\nsecond");
  EXPECT_EQ(two.lines, 2);
  EXPECT_EQ(two.height, 2 * two.lineHeight);
  TextBitmap wide = Render("Я могу сломать сейф с помощью этого.");
  TextBitmap wrapped = Render("Я могу сломать сейф с помощью этого.", 200);
  EXPECT_EQ(wide.lines, 1);
  EXPECT_GE(wrapped.lines, 3);
  EXPECT_LE(wrapped.width, 200);
  // Japanese has no spaces: it breaks between characters.
  TextBitmap japanese = Render("このドアは鍵がかかっています。鍵を探してください。", 250);
  EXPECT_GE(japanese.lines, 2);
  EXPECT_LE(japanese.width, 250);
  // A word longer than the line is cut rather than left running out.
  TextBitmap word = Render("Donaudampfschifffahrtsgesellschaft", 120);
  EXPECT_GE(word.lines, 2);
  EXPECT_LE(word.width, 120);
  EXPECT_EQ(Render("").width, 0);
}

TEST(Utf8, BadBytesBecomeReplacementCharacters) {
  EXPECT_EQ(DecodeUtf8("aé日"), (std::vector<uint32_t>{'a', 0xE9, 0x65E5}));
  // The literal is split because a hex escape takes in every hex digit that follows, and b is one.
  EXPECT_EQ(DecodeUtf8("a\xFF" "b"), (std::vector<uint32_t>{'a', 0xFFFD, 'b'}));
  // These are the first two bytes of a three-byte character. Each stray byte gets its own
  // replacement character.
  EXPECT_EQ(DecodeUtf8("\xE6\x97"), (std::vector<uint32_t>{0xFFFD, 0xFFFD}));
}
