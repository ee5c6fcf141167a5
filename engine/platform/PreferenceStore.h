#pragma once
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace engine {

// Integers under string keys, kept across launches: the coin balance and the per-action
// counters that pace advertisements. Backed by one file, "<data folder>/prefs.json", a flat JSON
// object of integers that is rewritten atomically on every change, so a crash at any moment
// leaves either the old or the new content.
//
// Opening never fails: a missing file is an empty store; temporary files left by a write cut
// short are removed; a damaged file (not JSON, nested too deep, larger than kMaxFileBytes, not an
// object, a value that is not a 32-bit integer) is moved aside to "prefs.json.bad" with a warning
// and the store starts empty. A file that cannot be read, or a damaged one that cannot be moved
// aside, is never written over: the store then keeps its values in memory only. When a write
// fails the reason is logged and the value stays in memory; the next change tries again.
//
// Every call of SetInt, DeleteKey and DeleteAll is recorded in the event log, whether or not the
// file could be written: "pref_written" {key, value}, "pref_deleted" {key}, "prefs_cleared". The
// file is only rewritten when the content changed (or an earlier write failed). Main thread only;
// one running game per data folder.
class PreferenceStore {
 public:
  static constexpr const char* kFileName = "prefs.json";
  static constexpr std::size_t kMaxFileBytes = 1 << 20;

  // A store with no file: values live in memory only (a warning is logged once on the first
  // change). The process-wide store is one of these until the application opens the data folder.
  PreferenceStore() = default;

  // Loads "<dataFolder>/prefs.json" (see the class comment for damaged or missing files). The
  // folder is created on the first write if it does not exist yet.
  explicit PreferenceStore(std::filesystem::path dataFolder);

  PreferenceStore(PreferenceStore&&) = default;
  PreferenceStore& operator=(PreferenceStore&&) = default;

  // The stored value, or `defaultValue` when the key has none.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  bool HasKey(std::string_view key) const;

  // Stores `value` under `key` and writes the file.
  void SetInt(std::string_view key, int value);
  // Removes `key` (nothing to do if it is absent) and writes the file.
  void DeleteKey(std::string_view key);
  // Removes every key and writes the file (an empty object).
  void DeleteAll();

  // The backing file; empty for a memory-only store.
  const std::filesystem::path& FilePath() const { return file; }
  // All keys and values, sorted by key (for debugging and tests).
  const std::map<std::string, int, std::less<>>& Values() const { return values; }

 private:
  void Load();
  void Persist();

  std::filesystem::path file;
  std::map<std::string, int, std::less<>> values;
  bool unsaved = false;       // the last write failed, so memory is ahead of the file
  bool fileUnusable = false;  // the file could not be read or kept aside: never written over
};

// The process-wide store the game uses. Memory-only until OpenPrefs is called.
PreferenceStore& Prefs();

// Points the process-wide store at "<dataFolder>/prefs.json", loading what is there. The
// application calls it once at start with the data folder; tests call it with a temporary folder.
// References returned by Prefs() stay valid.
void OpenPrefs(const std::filesystem::path& dataFolder);

}  // namespace engine
