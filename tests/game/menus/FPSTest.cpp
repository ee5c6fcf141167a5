// The frame-rate read-out: drawn only while debug read-outs are on, the lowest and highest
// whole rate of a 2 s window (rounded to the nearest), and the display's vsync and cap while it measures.
#include "game/menus/FPS.h"

#include "engine/ui/Gui.h"
#include "tests/game/menus/MenuTestSupport.h"

namespace game {
namespace {

using menus_test::MenuTest;

class FPSTest : public MenuTest {
 protected:
  void SetUp() override { Load("language"); }
  FPS& Readout() { return *W().CreateObject("Fps")->AddComponent<FPS>(); }
  void Frame(float seconds) { world->Run(1, seconds); }
};

TEST_F(FPSTest, NothingShowsAndNothingChangesUntilTheDebugKeySwitchesItOn) {
  FPS& fps = Readout();
  Frame(1.0f / 60);
  EXPECT_TRUE(engine::Gui::Labels().empty());
  EXPECT_TRUE(engine::DisplaySettings::VSync());
  EXPECT_EQ(engine::DisplaySettings::TargetFrameRate(), 0);

  engine::Gui::SetDebugReadoutsShown(true);
  Frame(1.0f / 50);
  ASSERT_EQ(engine::Gui::Labels().size(), 1u);
  EXPECT_EQ(engine::Gui::Labels()[0].text, "FPS Min:50 Max:50");
  EXPECT_FALSE(engine::DisplaySettings::VSync());
  EXPECT_EQ(engine::DisplaySettings::TargetFrameRate(), 900);
  // 10 px from the top left, 30 px text.
  EXPECT_FLOAT_EQ(engine::Gui::Labels()[0].rect.min.x, 10);
  EXPECT_FLOAT_EQ(engine::Gui::Labels()[0].rect.max.y, float(W().screen.height) - 10);
  EXPECT_FLOAT_EQ(engine::Gui::Labels()[0].fontSize, 30);

  engine::Gui::SetDebugReadoutsShown(false);
  Frame(1.0f / 60);
  EXPECT_TRUE(engine::Gui::Labels().empty());
  EXPECT_TRUE(engine::DisplaySettings::VSync()) << "put back as it was";
  EXPECT_EQ(engine::DisplaySettings::TargetFrameRate(), 0);
  (void)fps;
}

TEST_F(FPSTest, TheWindowKeepsTheExtremesForTwoSecondsThenStartsAgain) {
  FPS& fps = Readout();
  engine::Gui::SetDebugReadoutsShown(true);
  Frame(1.0f / 60);
  Frame(1.0f / 30);
  Frame(1.0f / 120);
  EXPECT_EQ(fps.Readout(), "FPS Min:30 Max:120");
  // Past 2 s of frames: a new window holds only the frames since.
  for (int i = 0; i < 70; ++i) Frame(1.0f / 30);
  Frame(1.0f / 45);
  EXPECT_EQ(fps.Readout(), "FPS Min:30 Max:45");
}

TEST_F(FPSTest, RatesRoundToTheNearestWholeNumber) {
  FPS& fps = Readout();
  engine::Gui::SetDebugReadoutsShown(true);
  Frame(1.0f / 59.6f);
  EXPECT_EQ(fps.Readout(), "FPS Min:60 Max:60");
  Frame(1.0f / 58.4f);
  EXPECT_EQ(fps.Readout(), "FPS Min:58 Max:60");
}

}  // namespace
}  // namespace game
