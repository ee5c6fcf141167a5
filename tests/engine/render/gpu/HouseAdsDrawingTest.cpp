// The house advertisements drawn over a scene: the card covers the game, a veil darkens the
// rest, and a rewarded one shows its countdown.
#include "engine/platform/AppServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/HouseAds.h"
#include "tests/engine/render/gpu/GpuTestSupport.h"

#include <cstdlib>

using namespace engine;
using gpu_test::GpuTest;
using testing_support::GameContent;
using testing_support::TestWorld;

namespace {

// The pixel at (x, y), origin bottom left.
const uint8_t* Pixel(const gl::RgbImage& image, int x, int y) { return image.At(x, image.height - 1 - y); }

bool Near(const uint8_t* p, int r, int g, int b, int tolerance) {
  return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
}

int YellowPixels(const gl::RgbImage& image, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = Pixel(image, x, y);
      n += p[0] > 170 && p[1] > 130 && p[2] < 120;
    }
  }
  return n;
}

TEST_F(GpuTest, HouseAdvertisementsCoverTheGame) {
  AppServices::SetAssumeOnline(true);
  TestWorld w(GameContent());
  ASSERT_TRUE(w->LoadSceneNow("loading"));
  ContentErrors errors;
  const nlohmann::json* catalogue = w.GetContent().ReadJson("ads.json", errors);
  ASSERT_NE(catalogue, nullptr);
  auto owned = std::make_unique<HouseAds>(w.World(), *catalogue);
  HouseAds& ads = *owned;
  AdvertisingService::Of(w.World())->SetSdk(std::move(owned));
  ads.Initialize();

  // A point inside the card's lower left, clear of its texts, and the screen's corner.
  const int w3 = gpu_test::kWidth, h3 = gpu_test::kHeight;
  const int cardX = w3 / 2 - 220, cardY = h3 / 2 - 110;
  gl::RgbImage before = Shoot(w);
  EXPECT_FALSE(Near(Pixel(before, cardX, cardY), 0x1c, 0x2a, 0x3f, 6)) << "not the card's colour yet";

  for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded}) {
    SCOPED_TRACE(AdFormatName(format));
    ads.Load(format, "unit");
    for (int i = 0; i < 60 && !ads.IsReady(format, "unit"); ++i) w->Step(1.0f / 60.0f);
    ASSERT_TRUE(ads.IsReady(format, "unit"));
    ads.Show(format, "unit");
    gl::RgbImage shown = Shoot(w);
    const uint8_t* card = Pixel(shown, cardX, cardY);
    const uint8_t* corner = Pixel(shown, 4, 4);
    // The cards take turns: the first is blue-grey, the second violet.
    bool firstCard = Near(card, 0x1c, 0x2a, 0x3f, 6), secondCard = Near(card, 0x2b, 0x1d, 0x33, 6);
    EXPECT_TRUE(firstCard || secondCard) << int(card[0]) << "," << int(card[1]) << "," << int(card[2]);
    EXPECT_LT(corner[0] + corner[1] + corner[2], 30) << "the veil darkens the game";
    int countdown = YellowPixels(shown, w3 / 2 - 200, 8, w3 / 2 + 200, 40);
    if (format == AdFormat::Rewarded) {
      EXPECT_GT(countdown, 40) << "the countdown is readable";
    } else {
      EXPECT_EQ(countdown, 0);
    }
    if (const char* dir = std::getenv("PANSELHILL_SHOTS")) {
      gl::WritePng(std::string(dir) + "/house_ad_" + AdFormatName(format) + ".png", shown);
    }
    ASSERT_NE(ads.Panel(), nullptr);
    ads.Panel()->transform.Find("AdClose")->GetGameObject().GetComponent<Button>()->Click();
    w->Step(1.0f / 60.0f);
  }
  AppServices::Reset();
}

}  // namespace
