/*
 * Fills the process-wide text slots in layers: first each slot's own name, then English, then the
 * chosen language if it has texts. Awake and scripts enter through Fill, which passes the world's
 * content to FillTables and keeps the language name it returns. A bad entry in a language file is
 * logged and skipped, so its slot keeps the layer below.
 */
#include "game/core/VariblesGlobalText.h"

#include "engine/content/Content.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/AppServices.h"
#include "game/core/MenuTexts.h"
#include "game/core/VariblesGlobal.h"

#include <charconv>

namespace game {

namespace {

// Slot names and indexes both split here: index 60 is "Text61", index 61 is "NO_translate1".
constexpr int kNumberedSlots = 61;  // Text1..Text61; the two quotations follow

void ReportContentErrors(const engine::ContentErrors& errors) {
  for (const engine::ContentError& e : errors) {
    // The error's own text is part of the key, so different errors are told apart while the same
    // one from a later fill is not a new one.
    engine::Log::Once(engine::LogLevel::Error, "content:" + e.ToString(), e.ToString());
  }
}

}  // namespace

void VariblesGlobalText::Bind(engine::TypeBuilder<VariblesGlobalText>& t) {
  t.Field("SelectLanguage", &VariblesGlobalText::SelectLanguage)
      .Method("Fill", &VariblesGlobalText::Fill);
  for (int i = 0; i < kSlotCount; ++i) t.ClassField(SlotName(i).c_str(), &slots[i]);
}

std::string VariblesGlobalText::SlotName(int index) {
  if (index < kNumberedSlots) return "Text" + std::to_string(index + 1);
  return "NO_translate" + std::to_string(index - kNumberedSlots + 1);
}

// Accepts exactly the spellings SlotName produces: "Text61" gives 60 and "NO_translate2" gives 61
// + 1 = 62, while "Text62" gives -1.
int VariblesGlobalText::SlotIndex(std::string_view name) {
  auto numberAfter = [&](std::string_view prefix, int count) {
    if (name.substr(0, prefix.size()) != prefix) return -1;
    std::string_view digits = name.substr(prefix.size());
    // Without the zero check "Text01" would parse as 1 and become a second name for Text1.
    if (digits.empty() || digits[0] == '0') return -1;
    int n = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // The end check refuses trailing characters as in "Text5a"; a number too large for int arrives
    // as an error code.
    if (ec != std::errc() || end != digits.data() + digits.size() || n < 1 || n > count) return -1;
    return n - 1;
  };
  if (int n = numberAfter("Text", kNumberedSlots); n >= 0) return n;
  if (int n = numberAfter("NO_translate", kSlotCount - kNumberedSlots); n >= 0) {
    return kNumberedSlots + n;
  }
  return -1;
}

void VariblesGlobalText::Awake() { Fill(); }

std::string VariblesGlobalText::CurrentLanguage() {
  return VariblesGlobal::SelectLanguage.empty() ? engine::AppServices::SystemLanguage()
                                                : VariblesGlobal::SelectLanguage;
}

void VariblesGlobalText::Fill() { SelectLanguage = FillTables(GetWorld().GetContent()); }

std::string VariblesGlobalText::FillTables(engine::Content* content) {
  // English first, into every slot, so no slot keeps a text of an earlier language. A slot the
  // English file lacks shows its own name: visibly wrong, never a stale translation.
  for (int i = 0; i < kSlotCount; ++i) slots[i] = SlotName(i);
  if (!content) {
    engine::Log::Once(engine::LogLevel::Error, "VariblesGlobalText:content",
                      "VariblesGlobalText: no content loaded, texts show their slot names");
  } else {
    ApplyLanguageFile(*content, "English");
  }

  std::string name = CurrentLanguage();
  if (!content) return name;
  // The language shown can differ from the one returned: for "French" no entry matches, so the
  // menus get English while the caller still receives "French".
  std::string shown = "English";
  for (const char* language : kTranslatedLanguages) {
    if (name == language) {
      ApplyLanguageFile(*content, language);
      shown = language;
      break;
    }
  }
  MenuTexts::Fill(*content, shown);
  return name;
}

bool VariblesGlobalText::ApplyLanguageFile(engine::Content& content, const std::string& language) {
  const std::string file = "text/" + language + ".json";
  engine::ContentErrors errors;
  const nlohmann::json* table = content.ReadJson(file, errors);
  if (table && !table->is_object()) {
    errors.push_back({file, "", "", "expected an object of texts by slot name"});
    table = nullptr;
  }
  if (!table) {
    ReportContentErrors(errors);
    return false;
  }
  for (const auto& [key, value] : table->items()) {
    // rfind from position 0 can match only at the start of the key, so this is a prefix test.
    if (key.rfind("//", 0) == 0) continue;  // a comment
    int index = SlotIndex(key);
    if (index < 0) {
      errors.push_back({file, "", key, "not a text slot (Text1..Text61, NO_translate1, NO_translate2)"});
    } else if (!value.is_string()) {
      errors.push_back({file, "", key, "expected a string"});
    } else {
      slots[index] = value.get<std::string>();
    }
  }
  // Only English must be complete, since a gap in another language shows the English text. An
  // English entry of the wrong type counts as present here and is reported once, by the loop
  // above.
  if (language == "English") {
    for (int i = 0; i < kSlotCount; ++i) {
      if (!table->contains(SlotName(i))) errors.push_back({file, "", SlotName(i), "missing"});
    }
  }
  ReportContentErrors(errors);
  return true;
}

}  // namespace game
