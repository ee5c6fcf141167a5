// Keys and buttons are read from their events: a press and release that both come between two
// frames still count in the next frame, and each is seen for that one frame only.
#include "engine/input/Input.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Checks key and mouse button state, and the table of key names, by feeding presses in through
// Input's own calls. Input is static state shared by the tests, so the fixture resets it before
// and after each one. The event tests send their presses and releases first, then call BeginFrame,
// and only then read, because the down and up flags belong to the frame just begun. KeyReading
// gathers the three flags of a key so that they compare and print as one value.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { Input::Reset(); }
  void TearDown() override { Input::Reset(); }

  struct KeyReading {
    bool held, down, up;
    bool operator==(const KeyReading&) const = default;
  };
  static KeyReading Read(Key k) { return {Input::GetKey(k), Input::GetKeyDown(k), Input::GetKeyUp(k)}; }
  friend std::ostream& operator<<(std::ostream& os, const KeyReading& r) {
    return os << "{held " << r.held << ", down " << r.down << ", up " << r.up << "}";
  }
};

TEST_F(InputTest, KeysReadFrameByFrame) {
  struct Step {
    const char* what;
    std::vector<bool> events;  // SetKey calls before the frame: true down, false up
    KeyReading frame;          // what the frame reads
  } steps[] = {
      {"nothing yet", {}, {false, false, false}},
      {"a tap between two frames", {true, false}, {true, true, true}},
      {"the frame after the tap", {}, {false, false, false}},
      {"pressed", {true}, {true, true, false}},
      {"held on, the window repeating it", {true, true}, {true, false, false}},
      {"released", {false}, {false, false, true}},
      {"a release of a key not held", {false}, {false, false, false}},
      {"up and down again between frames", {true}, {true, true, false}},
      {"", {false, true}, {true, true, true}},
  };
  // The steps run on with no reset between them, so each row starts from the state the row before
  // it left. The last row depends on this: the key is still held from the row above, so its
  // release sets up, its press sets down, and the key ends held.
  for (const Step& s : steps) {
    for (bool down : s.events) Input::SetKey(Key::Escape, down);
    Input::BeginFrame();
    EXPECT_EQ(Read(Key::Escape), s.frame) << s.what;
    EXPECT_EQ(Read(Key::Space), (KeyReading{false, false, false})) << "another key, " << s.what;
  }
}

TEST_F(InputTest, AClickBetweenTwoFramesIsHeldPressedAndReleasedThatFrame) {
  Input::PointerDown(0, Vec2(10, 20));
  Input::PointerUp(0, Vec2(10, 20));
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  ASSERT_EQ(Input::FrameEvents().size(), 2u);
  EXPECT_EQ(Input::FrameEvents()[0].type, PointerEvent::Type::Down);
  EXPECT_EQ(Input::FrameEvents()[1].type, PointerEvent::Type::Up);
  Input::BeginFrame();
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_TRUE(Input::FrameEvents().empty());
}

TEST_F(InputTest, KeyNamesGoBothWays) {
  for (int k = 0; k < int(Key::Count); ++k) {
    // The round trip also fails if two keys share a name, since the lookup can return only one of
    // them.
    EXPECT_EQ(KeyFromName(KeyName(Key(k))), Key(k)) << KeyName(Key(k));
  }
  EXPECT_EQ(KeyFromName("Escape"), Key::Escape);
  EXPECT_EQ(KeyFromName("escape"), std::nullopt);
  EXPECT_EQ(KeyFromName(""), std::nullopt);
}

}  // namespace
