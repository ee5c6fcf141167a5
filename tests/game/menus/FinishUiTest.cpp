// The car ending's choices (tests/fixtures/ending, scene "carending"): the main menu behind the
// loading overlay, chapter 2, and the store page.
#include "engine/core/EventLog.h"
#include "engine/platform/AppServices.h"
#include "game/menus/FinishUi.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

class FinishUiTest : public ::testing::Test {
 protected:
  // The services are process-wide, so they are reset before and after each test. The log is
  // cleared last, which leaves it holding only what the test's own call causes, not the loading of
  // the ending.
  void SetUp() override {
    engine::AppServices::Reset();
    ASSERT_TRUE(w->LoadSceneNow("carending"));
    w.Run(1);
    choices = w->FindIncludingInactive("PanelChoices")->GetComponent<FinishUi>();
    ASSERT_NE(choices, nullptr);
    engine::EventLog::Clear();
  }
  void TearDown() override { engine::AppServices::Reset(); }

  testing_support::TestWorld w{testing_support::FixtureContent("ending")};
  FinishUi* choices = nullptr;
};

TEST_F(FinishUiTest, TheMainMenuComesBehindTheLoadingOverlay) {
  choices->ButtonMainMenu();
  // The overlay has to be there as soon as the call returns; the next frame replaces the scene,
  // and it could no longer be looked up here.
  engine::GameObject* overlay = w->Find("PanelLoad");
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->transform.Parent(), &w->Find("Canvas")->transform);
  w.Run(1);
  EXPECT_EQ(w->ActiveScene().name, "MainMenu");
  EXPECT_EQ(w->ActiveScene().buildIndex, 1);
}

TEST_F(FinishUiTest, ChapterTwoIsSceneFive) {
  choices->Loadlevel2();
  w.Run(1);
  EXPECT_EQ(w->ActiveScene().buildIndex, 5);
  EXPECT_EQ(w->ActiveScene().name, "level2");
}

TEST_F(FinishUiTest, RatingOpensTheGamesStorePage) {
  engine::AppServices::SetApplicationId("org.example.escape");
  choices->RateGame();
  std::vector<std::string> opened;
  for (const auto& e : engine::EventLog::Entries()) {
    if (e.event == "url_opened") opened.push_back(e.fields.value("url", ""));
  }
  // Comparing the whole list checks two things at once: exactly one page was opened, and its id is
  // the application identifier set above.
  EXPECT_EQ(opened, std::vector<std::string>{"https://play.google.com/store/apps/details?id=org.example.escape"});
  // Rating leaves the player on the ending's choices.
  EXPECT_FALSE(w->SceneLoadPending());
}

}  // namespace
}  // namespace game
