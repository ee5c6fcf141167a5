// The menus' labels: every language names every label, a label follows the language, and a
// wrong key shows itself.
#include "game/menus/LocalizedLabel.h"

#include "game/core/MenuTexts.h"
#include "game/core/VariblesGlobalText.h"
#include "tests/game/menus/MenuTestSupport.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>

namespace game {
namespace {

using menus_test::MenuTest;

// Collects the names in one language's file and checks on the way that each text is a string and
// not empty. A missing or malformed file makes the parse throw, which fails the test.
std::set<std::string> LabelNames(const std::string& language) {
  std::ifstream in(testing_support::GameContent() / "text" / "menu" / (language + ".json"));
  nlohmann::json j = nlohmann::json::parse(in);
  std::set<std::string> names;
  for (const auto& [name, text] : j.items()) {
    EXPECT_TRUE(text.is_string() && !text.get<std::string>().empty()) << language << " " << name;
    names.insert(name);
  }
  return names;
}

class LocalizedLabelTest : public MenuTest {};

TEST_F(LocalizedLabelTest, EveryLanguageNamesEveryMenuLabel) {
  const std::set<std::string> english = LabelNames("English");
  // Without this, English and the others could all be empty and still agree.
  EXPECT_GT(english.size(), 10u);
  for (const char* language : VariblesGlobalText::kTranslatedLanguages) {
    // Equal sets, so a label too many fails as well as one left out.
    EXPECT_EQ(LabelNames(language), english) << language;
  }
}

TEST_F(LocalizedLabelTest, ALabelShowsASlotOrAMenuLabelAndFollowsARefill) {
  VariblesGlobal::SelectLanguage = "German";
  Load("language");
  auto* label = W().CreateObject("Probe");
  auto* text = label->AddComponent<engine::Text>();
  auto* slotLabel = label->AddComponent<LocalizedLabel>();
  // A slot of the language tables; the key "Back" further down is a menu label instead, so one
  // component is seen resolving both kinds.
  slotLabel->key = "Text25";
  Step();
  EXPECT_EQ(text->text, "START");
  slotLabel->key = "Back";
  VariblesGlobal::SelectLanguage = "Spanish";
  // The tables are refilled for the new language before the frame in which the labels pick up
  // their texts.
  VariblesGlobalText::FillTables(W().GetContent());
  Step();
  EXPECT_EQ(text->text, "ATRÁS");
  EXPECT_EQ(TextOf("TextLanguageTitle"), "IDIOMA") << "the scene's own labels follow too";
}

TEST_F(LocalizedLabelTest, AnUnknownKeyShowsItselfAndALanguageWithoutLabelsFallsBackToEnglish) {
  EXPECT_EQ(LocalizedLabel::TextFor("NoSuchLabel"), "NoSuchLabel");
  VariblesGlobal::SelectLanguage = "French";
  Load("language");
  EXPECT_EQ(LocalizedLabel::TextFor("Back"), "BACK");
}

}  // namespace
}  // namespace game
