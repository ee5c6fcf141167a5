// The blood overlay a catch brings up, from the level's own action icons: it tints the whole
// view red and darkens towards the edges smoothly, with no band or edge of its own.
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/render/gpu/GpuTestSupport.h"

#include <algorithm>
#include <cstdlib>

using namespace engine;
using gpu_test::GpuTest;
using testing_support::GameContent;
using testing_support::TestWorld;

namespace {

TEST_F(GpuTest, TheBloodOverlayDarkensTowardsTheEdgesWithoutBands) {
  TestWorld w(GameContent());
  // An even grey background, so every change in the picture is the overlay's.
  auto* camera = w->CreateObject("View")->AddComponent<Camera>();
  camera->background = Color{0.5f, 0.5f, 0.5f, 1};
  GameObject* canvas = w->CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  auto* rect = canvas->AddComponent<RectTransform>();
  rect->anchorMin = Vec2(0);
  rect->anchorMax = Vec2(1);
  rect->sizeDelta = Vec2(0);
  GameObject* icons = w->Instantiate("UI/Level/ActionIcons", &canvas->transform);
  ASSERT_NE(icons, nullptr);
  // Only the overlay: the buttons would want the player.
  for (Transform* child : icons->transform.Children()) {
    child->GetGameObject().SetActive(child->GetGameObject().Name() == "CanvasBlood");
  }
  gl::RgbImage image = Shoot(w);

  auto red = [&](int x, int y) { return int(image.At(x, y)[0]); };
  auto green = [&](int x, int y) { return int(image.At(x, y)[1]); };
  const int midX = image.width / 2, midY = image.height / 2;
  // Red all over, darker at the edges and darkest in the corners.
  EXPECT_GT(red(midX, midY), green(midX, midY) + 40);
  EXPECT_LT(red(midX, 2), red(midX, midY) - 20);
  EXPECT_LT(red(2, 2), red(midX, 2));
  // No step anywhere down the middle column or across the middle row: neighbouring pixels
  // differ by a few levels at most.
  int steepest = 0;
  for (int y = 1; y < image.height; ++y) steepest = std::max(steepest, std::abs(red(midX, y) - red(midX, y - 1)));
  for (int x = 1; x < image.width; ++x) steepest = std::max(steepest, std::abs(red(x, midY) - red(x - 1, midY)));
  EXPECT_LE(steepest, 3);
}

}  // namespace
