// The player's data files: whatever they hold, loading must not crash, a save afterwards must
// leave a whole file, and nothing the file held that the game can use may be lost.
#include "engine/core/EventLog.h"
#include "engine/core/JsonText.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/SaveStorage.h"
#include "engine/render/DesktopSettings.h"
#include "game/core/SaveLoadG.h"
#include "game/core/VariblesGlobal.h"
#include "tests/fuzz/FuzzTargets.h"

#include <nlohmann/json.hpp>

namespace fuzz {

namespace {

namespace fs = std::filesystem;

// A fresh folder for one input (and an empty event log, which otherwise grows with every save).
fs::path FreshFolder(const char* name) {
  engine::EventLog::Clear();
  fs::path folder = Scratch() / name;
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  fs::create_directories(folder);
  return folder;
}

const char* const kProgressMembers[] = {"Sensitivity", "Level", "Achievement1", "Achievement2",
                                        "Achievement3", "Achievement4"};

bool IsProgressMember(const std::string& key) {
  for (const char* m : kProgressMembers) {
    if (key == m) return true;
  }
  return false;
}

}  // namespace

void ProgressFile(const uint8_t* data, size_t size) {
  const fs::path folder = FreshFolder("progress");
  engine::OpenSaves(folder);
  const fs::path file = folder / "saves" / "save.txt.json";
  WriteFile(file, data, size);
  game::VariblesGlobal::ResetToProgramStart();

  game::SaveLoadG::LoadData();
  game::SaveLoadG::SaveData();

  // The save wrote a whole progress file: an object with the six members as numbers.
  engine::FileRead read = engine::ReadSmallFile(file, engine::SaveStorage::kMaxDocumentBytes);
  Expect(read.Ok(), "no progress file after a save: " + read.error);
  nlohmann::ordered_json saved;
  std::string problem;
  Expect(engine::ParseJsonText(read.text, saved, problem) && saved.is_object(), "the save is not an object: " + problem);
  for (const char* m : kProgressMembers) {
    Expect(saved.contains(m) && saved[m].is_number(), std::string("the save has no number ") + m);
  }
  Expect(game::VariblesGlobal::Sensitivity > 0, "a sensitivity of 0 or less was loaded");

  // Members the game does not know survive; a file it could not use is kept aside whole.
  nlohmann::ordered_json input;
  std::string text(reinterpret_cast<const char*>(data), size);
  if (size <= engine::SaveStorage::kMaxDocumentBytes && engine::ParseJsonText(text, input, problem) && input.is_object()) {
    for (auto it = input.begin(); it != input.end(); ++it) {
      if (IsProgressMember(it.key())) continue;
      Expect(saved.contains(it.key()) && saved[it.key()] == it.value(), "lost the member \"" + it.key() + "\"");
    }
  } else if (size > 0) {
    engine::FileRead bad = engine::ReadSmallFile(folder / "saves" / "save.txt.json.bad", size + 1);
    Expect(bad.Ok() && bad.text == text, "a damaged file was not kept as .bad");
  }
  engine::OpenSaves({});
}

void PreferenceFile(const uint8_t* data, size_t size) {
  const fs::path folder = FreshFolder("prefs");
  WriteFile(folder / engine::PreferenceStore::kFileName, data, size);
  engine::PreferenceStore store(folder);
  auto loaded = store.Values();
  store.SetInt("fuzz", 7);
  engine::PreferenceStore reopened(folder);
  Expect(reopened.GetInt("fuzz") == 7, "a change did not survive a reopen");
  for (const auto& [key, value] : loaded) {
    if (key == "fuzz") continue;
    Expect(reopened.HasKey(key) && reopened.GetInt(key) == value, "lost the key \"" + key + "\"");
  }
}

void DesktopSettingsFile(const uint8_t* data, size_t size) {
  const fs::path folder = FreshFolder("desktop");
  WriteFile(folder / engine::DesktopSettings::kFileName, data, size);
  engine::DesktopSettings s = engine::DesktopSettings::Load(folder);
  Expect(s.width >= 320 && s.width <= 16384 && s.height >= 320 && s.height <= 16384, "a window size out of range");
  Expect(s.masterVolume >= 0 && s.masterVolume <= 1, "a volume out of range");
  Expect(s.Save(folder).empty(), "the settings cannot be saved");
  engine::DesktopSettings back = engine::DesktopSettings::Load(folder);
  Expect(back.width == s.width && back.height == s.height && back.fullscreen == s.fullscreen &&
             back.vsync == s.vsync && back.masterVolume == s.masterVolume && back.language == s.language,
         "the saved settings read back differently");
}

}  // namespace fuzz
