/*
 * Checks how a VariblesGlobalText object fills the static text slots from the language files. The
 * language in VariblesGlobal::SelectLanguage decides, and without one the device language does;
 * slots the language does not translate show English. Expected values come straight from the JSON
 * files or are written out as literals, and are compared with the slots after a fill. Broken and
 * missing files are tried in temporary content folders, and the language screen's buttons are
 * called by method name. The choice and the slots outlive a single world, so the tests set or
 * reset them explicitly.
 */
#include "game/core/VariblesGlobalText.h"

#include "engine/content/TypeRegistry.h"
#include "engine/platform/AppServices.h"
#include "game/core/ChangeLanguage.h"
#include "game/core/VariblesGlobal.h"
#include "tests/engine/platform/PlatformTestSupport.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <set>

namespace game {
namespace {

namespace fs = std::filesystem;
using testing_support::FixtureContent;
using testing_support::GameContent;
using testing_support::TempDir;
using testing_support::TestWorld;

using Table = std::map<std::string, std::string>;

// Reads the file without going through the code under test. A missing file or a value that is not
// a text throws, which fails the test at once.
Table FileTexts(const fs::path& contentDir, const std::string& language) {
  std::ifstream in(contentDir / "text" / (language + ".json"));
  nlohmann::json j = nlohmann::json::parse(in);
  Table table;
  for (const auto& [key, value] : j.items()) table[key] = value.get<std::string>();
  return table;
}

// A copy of the current slots keyed by name, so it compares directly with the result of FileTexts
// and stays unchanged by the next fill.
Table Slots() {
  Table table;
  for (int i = 0; i < VariblesGlobalText::kSlotCount; ++i) {
    table[VariblesGlobalText::SlotName(i)] = VariblesGlobalText::Slot(i);
  }
  return table;
}

// Both ends are included: Range("Text", 36, 42) gives seven names, Text36 to Text42.
std::set<std::string> Range(const char* prefix, int from, int to) {
  std::set<std::string> names;
  for (int i = from; i <= to; ++i) names.insert(prefix + std::to_string(i));
  return names;
}

std::set<std::string> Union(std::initializer_list<std::set<std::string>> parts) {
  std::set<std::string> all;
  for (const auto& p : parts) all.insert(p.begin(), p.end());
  return all;
}

class VariblesGlobalTextTest : public ::testing::Test {
 protected:
  void SetUp() override { VariblesGlobal::ResetToProgramStart(); }
  // The language override is static and outlives the fixture's world, so leaving it set would
  // change the language of later tests.
  void TearDown() override {
    VariblesGlobal::ResetToProgramStart();
    engine::AppServices::SetLanguageOverride(std::nullopt);
  }

  // A new filling object, as a scene that shows texts holds one; it fills as it wakes.
  VariblesGlobalText& NewFiller() {
    return *w->CreateObject("Texts")->AddComponent<VariblesGlobalText>();
  }

  TestWorld w{GameContent()};
  const Table english = FileTexts(GameContent(), "English");
};

TEST_F(VariblesGlobalTextTest, OtherDeviceLanguagesAndAnEnglishChoiceShowEnglishEverywhere) {
  ASSERT_EQ(english.size(), size_t(VariblesGlobalText::kSlotCount));
  struct Case {
    const char* device;
    const char* chosen;
  };
  for (Case c : {Case{"French", ""}, Case{"Chinese", ""}, Case{"Russian", "English"},
                 Case{"Russian", "english"}}) {
    engine::AppServices::SetLanguageOverride(c.device);
    VariblesGlobal::SelectLanguage = "Japanese";
    NewFiller();  // leaves Japanese texts behind, which the next fill must replace
    VariblesGlobal::SelectLanguage = c.chosen;
    VariblesGlobalText& filler = NewFiller();
    EXPECT_EQ(Slots(), english) << c.device << " / " << c.chosen;
    // The filler keeps the name that was asked for, not the language shown: with the device on
    // French and no choice it holds "French" while the slots are English.
    EXPECT_EQ(filler.SelectLanguage, *c.chosen ? c.chosen : c.device);
  }
}

TEST_F(VariblesGlobalTextTest, EachLanguageTranslatesItsSlotsAndLeavesTheRestEnglish) {
  const std::set<std::string> all = Union({Range("Text", 1, 61), Range("NO_translate", 1, 2)});
  const std::set<std::string> firstFiftySix = Range("Text", 1, 56);
  const std::set<std::string> quotations = Range("NO_translate", 1, 2);
  const std::map<std::string, std::set<std::string>> defined = {
      {"Russian", all},
      {"German", Union({firstFiftySix, quotations})},
      {"Turkish", Union({firstFiftySix, quotations})},
      {"Spanish", firstFiftySix},
      {"Japanese", Union({Range("Text", 1, 28), Range("Text", 36, 42), Range("Text", 44, 56)})},
  };
  // Japanese shows these in English: the win and rating labels, the safe-zone prompt and its
  // answers, "Game mode.", the energy drink, the achievements and both quotations.
  const std::set<std::string> japaneseInEnglish = Union(
      {Range("Text", 29, 35), {"Text43"}, Range("Text", 57, 61), quotations});

  // The languages run in the map's alphabetical order over one shared table. Spanish therefore
  // follows Russian, which fills all the slots listed here, and must put English back into Text57
  // to Text61 and both quotations.
  for (const auto& [language, slots] : defined) {
    SCOPED_TRACE(language);
    const Table translated = FileTexts(GameContent(), language);
    std::set<std::string> inFile;
    for (const auto& [key, text] : translated) inFile.insert(key);
    EXPECT_EQ(inFile, slots) << "the file holds exactly the slots the language translates";

    // SetUp left no language chosen, so the device language decides here.
    engine::AppServices::SetLanguageOverride(language);
    NewFiller();
    std::set<std::string> shownInEnglish;
    for (const auto& [key, text] : Slots()) {
      if (slots.count(key)) {
        EXPECT_EQ(text, translated.at(key)) << key;
      } else {
        EXPECT_EQ(text, english.at(key)) << key;
        shownInEnglish.insert(key);
      }
    }
    // The 48 slots Japanese translates (28 + 7 + 13) and the 15 it shows in English make up the 63
    // names in all.
    if (language == "Japanese") {
      EXPECT_EQ(shownInEnglish, japaneseInEnglish);
    }
  }
}

TEST_F(VariblesGlobalTextTest, TextsAreKeptExactlyAsSupplied) {
  struct Cell {
    const char* language;
    const char* slot;
    const char* text;
  };
  // The texts are compared character by character, spelling and line breaks included, so changing
  // one in a language file means changing it here too. German's Text58 and Japanese's Text29 are
  // English because those languages do not translate these slots.
  for (Cell c : {Cell{"German", "Text26", "EISTELLUNGEN"}, Cell{"Turkish", "Text27", "CUSTOM"},
                 Cell{"Spanish", "Text26", "CONFIGURACÍON"}, Cell{"Japanese", "Text19", "作業台"},
                 Cell{"Japanese", "Text29", "WIN!"}, Cell{"Russian", "Text36", "Ушел на\nрыбалку"},
                 Cell{"Russian", "Text61", "Включить радио."},
                 Cell{"German", "Text58", "Escape by car."},
                 Cell{"English", "Text44", "You need a hammer and nails ,\n to retair the ladder."}}) {
    VariblesGlobal::SelectLanguage = c.language;
    NewFiller();
    const engine::ClassFieldInfo* field =
        engine::Types().Find("VariblesGlobalText")->FindClassField(c.slot);
    ASSERT_NE(field, nullptr) << c.slot;
    EXPECT_EQ(field->write(), c.text) << c.language << " " << c.slot;
  }
  // The last cell chose English, so the statics now hold the English texts.
  EXPECT_EQ(VariblesGlobalText::Text26, "SETTINGS");
  EXPECT_EQ(VariblesGlobalText::NO_translate2.substr(0, 28), "Remember that all through hi");
}

TEST_F(VariblesGlobalTextTest, SwitchingFromRussianToSpanishBringsTheAchievementsBackToEnglish) {
  VariblesGlobal::SelectLanguage = "Russian";
  VariblesGlobalText& filler = NewFiller();
  EXPECT_EQ(VariblesGlobalText::Text58, "Сбежать на машине.");
  VariblesGlobal::SelectLanguage = "Spanish";
  // The filler already woke with Russian chosen, so the new choice needs an explicit fill.
  filler.Fill();
  EXPECT_EQ(filler.SelectLanguage, "Spanish");
  // Spanish translates Text1 to Text56 only, and the slots checked here held Russian until this
  // fill.
  for (const char* slot : {"Text57", "Text58", "Text59", "Text60", "Text61", "NO_translate1"}) {
    EXPECT_EQ(Slots().at(slot), english.at(slot)) << slot;
  }
  EXPECT_EQ(VariblesGlobalText::Text25, "ARRANQUE");
}

// A scene's labels read their texts as they start; the table is filled before any Start of the
// scene, wherever the filling object stands in it.
TEST_F(VariblesGlobalTextTest, TheFillPrecedesEveryStartOfTheScene) {
  struct LabelReader : engine::Behaviour {
    std::string seenAtStart;
    void Start() override { seenAtStart = VariblesGlobalText::Text25; }
  };
  VariblesGlobalText::Text25 = "СТАРТ";  // left by an earlier Russian fill
  VariblesGlobal::SelectLanguage = "German";
  w->BeginBatch();  // as a scene load builds its objects
  // The reader comes before the filler, because in the reverse order plain creation order could be
  // enough to make the test pass.
  LabelReader* reader = w->CreateObject("Label")->AddComponent<LabelReader>();
  w->CreateObject("Texts")->AddComponent<VariblesGlobalText>();
  w->EndBatch();
  w.Run(1);
  EXPECT_EQ(reader->seenAtStart, "START");  // German, not the Russian of the earlier fill
}

TEST_F(VariblesGlobalTextTest, AMissingOrBrokenLanguageFileIsReportedAndLeavesEnglish) {
  TempDir content;
  fs::create_directories(content.Path() / "text");
  fs::copy_file(GameContent() / "text" / "English.json", content.Path() / "text" / "English.json");
  // Each language fails in its own way: German is cut off in the middle of a text, Spanish is an
  // array, Turkish has no file, and Russian is readable but has a number in Text2 and an unknown
  // slot Text99.
  std::ofstream(content.Path() / "text" / "German.json") << "{\"Text1\": \"Keine Kugeln";
  std::ofstream(content.Path() / "text" / "Spanish.json") << "[\"Text1\"]";
  std::ofstream(content.Path() / "text" / "Russian.json")
      << R"({"Text1": "Патронов больше нет.", "Text2": 7, "Text99": "?"})";
  TestWorld broken(content.Path());

  for (const char* language : {"German", "Spanish", "Turkish", "Russian"}) {
    engine::test::CapturedLog log;
    VariblesGlobal::SelectLanguage = language;
    broken->CreateObject("Texts")->AddComponent<VariblesGlobalText>();
    const std::string file = std::string("text/") + language + ".json";
    EXPECT_GE(log.Count(engine::LogLevel::Error, file), 1) << log.All();
    // A file that cannot be used as a whole changes no slot, while in Russian just the two bad
    // entries are dropped and Text1 still counts.
    Table expected = english;
    if (std::string(language) == "Russian") expected["Text1"] = "Патронов больше нет.";
    EXPECT_EQ(Slots(), expected) << language;
    if (std::string(language) == "Russian") {
      EXPECT_EQ(log.Count(engine::LogLevel::Error, "Text2"), 1) << log.All();
      EXPECT_EQ(log.Count(engine::LogLevel::Error, "Text99"), 1) << log.All();
    }
  }
}

TEST_F(VariblesGlobalTextTest, WithoutAnyEnglishFileSlotsShowTheirNames) {
  // The content folder stays empty, so Russian's own file is missing as well as the English one.
  TempDir content;
  TestWorld bare(content.Path());
  engine::test::CapturedLog log;
  VariblesGlobal::SelectLanguage = "Russian";
  bare->CreateObject("Texts")->AddComponent<VariblesGlobalText>();
  EXPECT_EQ(VariblesGlobalText::Text21, "Text21");
  EXPECT_EQ(VariblesGlobalText::NO_translate2, "NO_translate2");
  EXPECT_GE(log.Count(engine::LogLevel::Error, "text/English.json"), 1) << log.All();
}

TEST(ChangeLanguageTest, LanguageButtonsChooseTheLanguageAndOpenTheMainMenu) {
  TestWorld w(FixtureContent("gamestate"));
  struct Case {
    const char* button;
    const char* language;
  };
  // The order matters: BackButon leaves the language as it was, so its row expects the Japanese
  // chosen by the row before it.
  for (Case c : {Case{"aEnglish", "English"}, Case{"aRussian", "Russian"}, Case{"aGerman", "German"},
                 Case{"aTurkish", "Turkish"}, Case{"aSpanish", "Spanish"},
                 Case{"aJapanese", "Japanese"}, Case{"BackButon", "Japanese"}}) {
    // Loaded again for each button, since a press leaves this scene for the one with build index
    // 1.
    ASSERT_TRUE(w->LoadSceneNow("language"));
    w.Run(1);
    auto* screen = w->Find("LanguageScreen")->GetComponent<ChangeLanguage>();
    const engine::MethodInfo* method = screen->Type()->FindMethod(c.button);
    ASSERT_NE(method, nullptr) << c.button;
    method->call(*screen);
    w.Run(1);
    EXPECT_EQ(VariblesGlobal::SelectLanguage, c.language) << c.button;
    EXPECT_EQ(w->ActiveScene().buildIndex, 1) << c.button;
  }
  VariblesGlobal::ResetToProgramStart();
}

}  // namespace
}  // namespace game
