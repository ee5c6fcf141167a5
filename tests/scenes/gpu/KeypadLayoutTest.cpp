// The code door's keypad in level1 as the player sees it standing in front of it: read row by
// row, top to bottom and left to right on the screen, the keys type 1 2 3 / 4 5 6 / 7 8 9 / 0,
// and each key shows the digit it types, printed on its face towards the player.
#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "game/fixtures/CODE.h"
#include "tests/engine/render/gpu/GpuTestSupport.h"
#include "tests/support/ScriptPlay.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace engine;
using gpu_test::GpuTest;
using testing_support::GameContent;
using testing_support::TestWorld;

namespace {

struct SeenKey {
  std::string digit;  // what the key types
  Vec3 screen;        // where its centre shows: pixels, origin bottom left; z in front
  GameObject* object;
};

// Dark pixels (the printed digit) in a square of `half` pixels around a screen point.
int DarkPixelsAround(const gl::RgbImage& image, Vec2 centre, int half) {
  int count = 0;
  for (int dy = -half; dy <= half; ++dy) {
    for (int dx = -half; dx <= half; ++dx) {
      int x = int(centre.x) + dx, y = image.height - 1 - (int(centre.y) + dy);
      if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
      const uint8_t* p = image.At(x, y);
      count += p[0] < 60 && p[1] < 60 && p[2] < 60;
    }
  }
  return count;
}

// Rows from the top of the screen down, each read left to right.
std::vector<std::string> ReadRows(std::vector<SeenKey> keys, float rowTolerance) {
  std::sort(keys.begin(), keys.end(), [](const SeenKey& a, const SeenKey& b) { return a.screen.y > b.screen.y; });
  std::vector<std::vector<SeenKey>> rows;
  for (const SeenKey& k : keys) {
    if (rows.empty() || rows.back().front().screen.y - k.screen.y > rowTolerance) rows.emplace_back();
    rows.back().push_back(k);
  }
  std::vector<std::string> out;
  for (auto& row : rows) {
    std::sort(row.begin(), row.end(), [](const SeenKey& a, const SeenKey& b) { return a.screen.x < b.screen.x; });
    std::string text;
    for (const SeenKey& k : row) text += k.digit;
    out.push_back(text);
  }
  return out;
}

TEST_F(GpuTest, TheKeypadReadsOneTwoThreeFromTheFront) {
  TestWorld w(GameContent());
  ASSERT_TRUE(w->LoadSceneNow("level1"));
  w->RunPendingStarts();
  GameObject* keypad = w->Find("Keypad");
  ASSERT_NE(keypad, nullptr);
  // Half a metre in front of the keypad's face, looking at it as the player does.
  GameObject* player = w->Find("FPSController");
  Vec3 face = keypad->transform.Position();
  Vec3 front = keypad->transform.Forward();
  player->transform.SetPosition(Vec3(face.x, 0.9f, face.z) + front * 0.55f);
  auto placed = testing_support::PlayScript(w.World(), "look Keypad\nframes 1\n");
  ASSERT_EQ(placed.exitCode, 0) << placed.message;
  gl::RgbImage image = Shoot(w);

  Camera* view = Camera::Drawing();
  ASSERT_NE(view, nullptr);
  std::vector<SeenKey> keys;
  for (GameObject* o : w->AllObjects()) {
    auto* key = o->GetComponent<game::CODE>();
    if (!key) continue;
    SeenKey seen{key->NameB, view->WorldToScreenPoint(o->transform.Position()), o};
    ASSERT_GT(seen.screen.z, 0) << o->Name() << " is behind the view";
    ASSERT_TRUE(seen.screen.x > 0 && seen.screen.x < image.width && seen.screen.y > 0 && seen.screen.y < image.height)
        << o->Name() << " is off screen";
    keys.push_back(seen);
  }
  ASSERT_EQ(keys.size(), 10u);

  // Neighbouring keys stand 55 mm apart: half that on screen separates the rows.
  float spacing = std::abs(view->WorldToScreenPoint(face + keypad->transform.Up() * 0.055f).y -
                           view->WorldToScreenPoint(face).y);
  EXPECT_EQ(ReadRows(keys, spacing * 0.5f), (std::vector<std::string>{"123", "456", "789", "0"}));

  for (const SeenKey& k : keys) {
    // The label on the key shows the digit it types, and its print faces the player.
    TextMesh* label = nullptr;
    for (Transform* child : k.object->transform.Children()) {
      if (auto* t = child->GetGameObject().GetComponent<TextMesh>()) label = t;
    }
    ASSERT_NE(label, nullptr) << k.object->Name();
    EXPECT_EQ(label->text, k.digit) << k.object->Name();
    EXPECT_GT(DarkPixelsAround(image, Vec2(k.screen), int(spacing * 0.25f)), 3)
        << "no digit to be seen on " << k.object->Name();
  }
}

}  // namespace
