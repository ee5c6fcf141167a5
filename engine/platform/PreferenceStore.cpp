#include "engine/platform/PreferenceStore.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <system_error>

#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

namespace engine {
namespace {

// Why `document` is not a valid store, or an empty string when it is.
std::string ProblemWith(const nlohmann::json& document) {
  if (document.is_discarded()) return "not valid JSON";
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
  // Only a write that was cut short leaves the temporary file; the real file is still whole.
  std::error_code ignored;
  const std::filesystem::path tmp = TemporaryPathFor(file);
  if (std::filesystem::remove(tmp, ignored)) {
    Log::Info("Preferences: removed " + tmp.string() + " left by an interrupted write");
  }

  std::string readError;
  std::optional<std::string> text = ReadWholeFile(file, &readError);
  if (!text) {
    if (!readError.empty()) Log::Error("Preferences: " + readError + "; starting empty");
    return;
  }

  nlohmann::json document = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  std::string problem = ProblemWith(document);
  if (problem.empty()) {
    for (auto it = document.begin(); it != document.end(); ++it) {
      values.emplace(it.key(), it.value().get<int>());
    }
    return;
  }

  std::filesystem::path bad = file;
  bad += ".bad";
  if (std::rename(file.c_str(), bad.c_str()) == 0) {
    Log::Warning("Preferences: " + file.string() + " is damaged (" + problem + "); moved to " +
                 bad.string() + ", starting empty");
  } else {
    Log::Warning("Preferences: " + file.string() + " is damaged (" + problem +
                 ") and could not be moved aside (" + std::strerror(errno) + "); starting empty");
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
