#pragma once
// The table of every player-facing text: 63 process-wide slots (`Text1`..`Text61`,
// `NO_translate1`, `NO_translate2`) that survive scene loads. An object carrying this behaviour
// fills the whole table in the current language as its scene starts; readers take a slot's
// value each time they show it. Before the first fill every slot is empty.
//
// The texts are data: content/text/<Language>.json, English holding every slot and each other
// language the slots it translates.
#include "engine/core/Behaviour.h"

#include <array>
#include <string>
#include <string_view>

namespace engine {
template <class T>
class TypeBuilder;
class Content;
}

namespace game {

class VariblesGlobalText : public engine::Behaviour {
 public:
  static constexpr int kSlotCount = 63;
  // The languages with their own texts, in the order a language name is compared with them.
  static constexpr std::array<const char*, 5> kTranslatedLanguages = {
      "Russian", "German", "Turkish", "Spanish", "Japanese"};

 private:
  static inline std::string slots[kSlotCount];

 public:
  static constinit inline std::string& Text1 = slots[0];
  static constinit inline std::string& Text2 = slots[1];
  static constinit inline std::string& Text3 = slots[2];
  static constinit inline std::string& Text4 = slots[3];
  static constinit inline std::string& Text5 = slots[4];
  static constinit inline std::string& Text6 = slots[5];
  static constinit inline std::string& Text7 = slots[6];
  static constinit inline std::string& Text8 = slots[7];
  static constinit inline std::string& Text9 = slots[8];
  static constinit inline std::string& Text10 = slots[9];
  static constinit inline std::string& Text11 = slots[10];
  static constinit inline std::string& Text12 = slots[11];
  static constinit inline std::string& Text13 = slots[12];
  static constinit inline std::string& Text14 = slots[13];
  static constinit inline std::string& Text15 = slots[14];
  static constinit inline std::string& Text16 = slots[15];
  static constinit inline std::string& Text17 = slots[16];
  static constinit inline std::string& Text18 = slots[17];
  static constinit inline std::string& Text19 = slots[18];
  static constinit inline std::string& Text20 = slots[19];
  static constinit inline std::string& Text21 = slots[20];
  static constinit inline std::string& Text22 = slots[21];
  static constinit inline std::string& Text23 = slots[22];
  static constinit inline std::string& Text24 = slots[23];
  static constinit inline std::string& Text25 = slots[24];
  static constinit inline std::string& Text26 = slots[25];
  static constinit inline std::string& Text27 = slots[26];
  static constinit inline std::string& Text28 = slots[27];
  static constinit inline std::string& Text29 = slots[28];
  static constinit inline std::string& Text30 = slots[29];
  static constinit inline std::string& Text31 = slots[30];
  static constinit inline std::string& Text32 = slots[31];
  static constinit inline std::string& Text33 = slots[32];
  static constinit inline std::string& Text34 = slots[33];
  static constinit inline std::string& Text35 = slots[34];
  static constinit inline std::string& Text36 = slots[35];
  static constinit inline std::string& Text37 = slots[36];
  static constinit inline std::string& Text38 = slots[37];
  static constinit inline std::string& Text39 = slots[38];
  static constinit inline std::string& Text40 = slots[39];
  static constinit inline std::string& Text41 = slots[40];
  static constinit inline std::string& Text42 = slots[41];
  static constinit inline std::string& Text43 = slots[42];
  static constinit inline std::string& Text44 = slots[43];
  static constinit inline std::string& Text45 = slots[44];
  static constinit inline std::string& Text46 = slots[45];
  static constinit inline std::string& Text47 = slots[46];
  static constinit inline std::string& Text48 = slots[47];
  static constinit inline std::string& Text49 = slots[48];
  static constinit inline std::string& Text50 = slots[49];
  static constinit inline std::string& Text51 = slots[50];
  static constinit inline std::string& Text52 = slots[51];
  static constinit inline std::string& Text53 = slots[52];
  static constinit inline std::string& Text54 = slots[53];
  static constinit inline std::string& Text55 = slots[54];
  static constinit inline std::string& Text56 = slots[55];
  static constinit inline std::string& Text57 = slots[56];
  static constinit inline std::string& Text58 = slots[57];
  static constinit inline std::string& Text59 = slots[58];
  static constinit inline std::string& Text60 = slots[59];
  static constinit inline std::string& Text61 = slots[60];
  static constinit inline std::string& NO_translate1 = slots[61];
  static constinit inline std::string& NO_translate2 = slots[62];

  // The language name this object's last fill used.
  std::string SelectLanguage;

  static void Bind(engine::TypeBuilder<VariblesGlobalText>& t);

  // The fill happens in Awake rather than Start: a scene's Awakes all run before any of its
  // Starts, so every behaviour that reads a label at its own start finds the table filled.
  void Awake() override;

  // Writes English into every slot, then overwrites the slots the chosen language translates:
  // VariblesGlobal::SelectLanguage when set, else the device's language. Any other name
  // (English, French, ...) keeps English throughout. The menus' own labels (MenuTexts) are
  // filled in the same language.
  void Fill();
  // The same fill without an object (a language changed while a scene runs); returns the
  // language name it followed.
  static std::string FillTables(engine::Content* content);

  // The language a fill uses now: VariblesGlobal::SelectLanguage when set, else the device's.
  static std::string CurrentLanguage();

  // "Text1".."Text61", "NO_translate1", "NO_translate2" for slot index 0..62.
  static std::string SlotName(int index);
  // The slot's index, or -1 for a name that is not a slot.
  static int SlotIndex(std::string_view name);
  static std::string& Slot(int index) { return slots[index]; }

 private:
  // Writes the texts of "text/<language>.json" into the slots; false (and a logged content
  // error) when the file is missing or not a table of texts.
  static bool ApplyLanguageFile(engine::Content& content, const std::string& language);
};

}  // namespace game
