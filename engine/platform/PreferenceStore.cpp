#include "engine/platform/PreferenceStore.h"

#include <nlohmann/json.hpp>

#include <limits>

#include "engine/core/EventLog.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

namespace engine {
namespace {

// Why `document` is not a valid store, or an empty string when it is.
std::string ProblemWith(const nlohmann::json& document) {
  if (!document.is_object()) return "not a JSON object";
  for (auto it = document.begin(); it != document.end(); ++it) {
    const nlohmann::json& value = it.value();
    bool fitsInt = value.is_number_integer() &&
                   (value.is_number_unsigned()
                        ? value.get<unsigned long long>() <=
                              static_cast<unsigned long long>(std::numeric_limits<int>::max())
                        : value.get<long long>() >= std::numeric_limits<int>::min() &&
                              value.get<long long>() <= std::numeric_limits<int>::max());
    if (!fitsInt) return "the value of \"" + it.key() + "\" is not a 32-bit integer";
  }
  return {};
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path dataFolder)
    : file(std::move(dataFolder) / kFileName) {
  Load();
}

void PreferenceStore::Load() {
  // Only a write that was cut short leaves a temporary file; the real file is still whole.
  RemoveLeftoverTemporaries(file);

  FileRead read = ReadSmallFile(file, kMaxFileBytes);
  if (read.status == FileRead::Status::Missing) return;
  if (read.status == FileRead::Status::Unreadable) {
    // Writing would replace a file that may still hold the player's coins: leave it alone.
    Log::Error("Preferences: " + read.error + "; the file is left as it is and changes are kept in memory only");
    fileUnusable = true;
    return;
  }

  nlohmann::json document;
  std::string problem = read.error;
  if (read.Ok() && !ParseJsonText(read.text, document, problem)) problem = "not valid JSON: " + problem;
  if (problem.empty()) problem = ProblemWith(document);
  if (problem.empty()) {
    for (auto it = document.begin(); it != document.end(); ++it) {
      values.emplace(it.key(), it.value().get<int>());
    }
    return;
  }

  if (std::string error = MoveFileAside(file); error.empty()) {
    Log::Warning("Preferences: " + file.string() + " is damaged (" + problem + "); moved to " +
                 file.string() + ".bad, starting empty");
  } else {
    // Writing would replace the damaged file, the only copy of what it held.
    Log::Warning("Preferences: " + file.string() + " is damaged (" + problem +
                 ") and could not be moved aside (" + error + "); starting empty, changes are kept in memory only");
    fileUnusable = true;
  }
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  auto it = values.find(key);
  return it == values.end() ? defaultValue : it->second;
}

bool PreferenceStore::HasKey(std::string_view key) const {
  return values.find(key) != values.end();
}

void PreferenceStore::SetInt(std::string_view key, int value) {
  auto it = values.find(key);
  bool changed = it == values.end() || it->second != value;
  if (it == values.end()) {
    values.emplace(std::string(key), value);
  } else {
    it->second = value;
  }
  if (changed || unsaved) Persist();
  EventLog::Record("pref_written", {{"key", key}, {"value", value}});
}

void PreferenceStore::DeleteKey(std::string_view key) {
  auto it = values.find(key);
  bool changed = it != values.end();
  if (changed) values.erase(it);
  if (changed || unsaved) Persist();
  EventLog::Record("pref_deleted", {{"key", key}});
}

void PreferenceStore::DeleteAll() {
  values.clear();
  // Always written: the file may hold keys even when memory is empty after a failed load.
  Persist();
  EventLog::Record("prefs_cleared");
}

void PreferenceStore::Persist() {
  unsaved = true;
  if (file.empty()) {
    Log::Once(LogLevel::Warning, "PreferenceStore.memoryOnly",
              "Preferences: no data folder is open; values are kept in memory only");
    return;
  }
  if (fileUnusable) return;  // said once when opening
  std::string error = CreateFolder(file.parent_path());
  if (error.empty()) {
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : values) document[key] = value;
    // Keys come from game code; "replace" keeps a stray non-UTF-8 byte from throwing.
    error = WriteFileAtomically(
        file, document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
  }
  if (!error.empty()) {
    Log::Error("Preferences: " + error + "; the change is kept in memory only");
    return;
  }
  unsaved = false;
}

PreferenceStore& Prefs() {
  static PreferenceStore store;
  return store;
}

void OpenPrefs(const std::filesystem::path& dataFolder) { Prefs() = PreferenceStore(dataFolder); }

}  // namespace engine
