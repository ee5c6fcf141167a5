#pragma once
// The six languages of the game, by the English name the game uses for each and the name the
// language gives itself (what a language button or the settings show).
#include <array>
#include <string_view>

namespace game {

struct Language {
  const char* name;     // "Russian"
  const char* ownName;  // "Русский"
};

inline constexpr std::array<Language, 6> kLanguages = {{
    {"English", "English"},
    {"Russian", "Русский"},
    {"German", "Deutsch"},
    {"Turkish", "Türkçe"},
    {"Spanish", "Español"},
    {"Japanese", "日本語"},
}};

// The index in kLanguages of `name`; English (0) for any other name.
inline int LanguageIndex(std::string_view name) {
  for (size_t i = 0; i < kLanguages.size(); ++i) {
    if (name == kLanguages[i].name) return int(i);
  }
  return 0;
}

}  // namespace game
