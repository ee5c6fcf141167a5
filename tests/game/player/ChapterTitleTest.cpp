// The chapter title of level1's opening: shown once, in the player's language, inside the
// bottom bar, clear of the middle of the screen where the player aims.
#include "engine/core/EventLog.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/LanguageLabel.h"
#include "game/core/VariblesGlobal.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(LanguageLabelTest, TakesTheTextOfTheLanguageElseEnglish) {
  LanguageLabel label;
  label.English = "CHAPTER I";
  label.Russian = "ГЛАВА I";
  label.Japanese = "第1章";
  struct Case {
    const char* language;
    const char* text;
  } cases[] = {
      {"English", "CHAPTER I"}, {"Russian", "ГЛАВА I"}, {"Japanese", "第1章"},
      {"German", "CHAPTER I"},  // no German text given: English
      {"French", "CHAPTER I"},  {"", "CHAPTER I"}, {"russian", "CHAPTER I"},
  };
  for (const Case& c : cases) EXPECT_EQ(label.TextFor(c.language), c.text) << c.language;
}

class ChapterTitleTest : public ::testing::Test {
 protected:
  void TearDown() override { VariblesGlobal::ResetToProgramStart(); }

  // Loads level1 in `language` and runs its opening until the bars have arrived.
  void PlayOpening(const char* language) {
    VariblesGlobal::ResetToProgramStart();
    VariblesGlobal::SelectLanguage = language;
    engine::EventLog::Clear();
    ASSERT_TRUE(w->LoadSceneNow("level1"));
    w.RunSeconds(4.5f, 1.0f / 30.0f);
  }
  int Titles() {
    int n = 0;
    for (engine::GameObject* o : w->AllObjects()) n += o->Name() == "Chapter1" && !o->IsDestroyPending();
    return n;
  }

  testing_support::TestWorld w{testing_support::GameContent()};
};

TEST_F(ChapterTitleTest, ShowsOnceInThePlayersLanguageInTheBottomBar) {
  struct Case {
    const char* language;
    const char* title;
  } cases[] = {{"Russian", "ГЛАВА I"}, {"Turkish", "BÖLÜM I"}, {"English", "CHAPTER I"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    PlayOpening(c.language);
    ASSERT_EQ(Titles(), 1);
    int made = 0;
    for (const auto& e : engine::EventLog::Entries()) {
      made += e.event == "instantiated" && e.fields.value("resource", "") == "UI/Chapter1";
    }
    EXPECT_EQ(made, 1);
    engine::GameObject* title = w->Find("Chapter1");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetComponent<engine::Text>()->text, c.title);

    // Where it shows: below the middle, inside the bottom bar, which has arrived by now.
    engine::EventSystem::Of(w.World())->Layout();
    const engine::UiRect& r = title->GetComponent<engine::RectTransform>()->ScreenRect();
    const engine::UiRect& bar = w->Find("BarBottom")->GetComponent<engine::RectTransform>()->ScreenRect();
    const engine::Vec2 aim(w->screen.width * 0.5f, w->screen.height * 0.5f);
    EXPECT_LT(r.max.y, aim.y * 0.5f) << "the title reaches up to " << r.max.y;
    EXPECT_GE(r.min.y, bar.min.y - 1);
    EXPECT_LE(r.max.y, bar.max.y + 1);
  }
}

}  // namespace
}  // namespace game
