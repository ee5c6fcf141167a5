/*
 * Settles which folder holds the player's data, creates it, and opens the preferences and saves in
 * it. A requested folder wins over the default one, and both go through the same creation step,
 * which turns a failure into a logged nullopt. Opening is a separate call, and the folder it was
 * last given is remembered for the rest of the process.
 */
#include "engine/platform/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/SaveStorage.h"

namespace engine {
namespace {

constexpr const char* kAppFolder = "panselhill";

std::string EnvOrEmpty(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

std::string HomeFolder() {
  std::string home = EnvOrEmpty("HOME");
  if (!home.empty()) return home;
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when the system names no limit; 16384 bytes are used then.
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // getpwuid_r also returns 0 when the account has no entry, so `found` must be checked too. Its
  // strings point into `buffer`, and the returned std::string copies the folder before that goes
  // away.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir) {
    return found->pw_dir;
  }
  return {};
}

std::optional<std::filesystem::path> Prepare(const std::filesystem::path& folder) {
  if (std::string error = CreateFolder(folder); !error.empty()) {
    Log::Error("Data folder: " + error);
    return std::nullopt;
  }
  return folder;
}

}  // namespace

std::optional<std::filesystem::path> DefaultDataFolder() {
  // The XDG rules say a relative XDG_DATA_HOME is to be ignored.
  std::filesystem::path base = EnvOrEmpty("XDG_DATA_HOME");
  if (base.empty() || !base.is_absolute()) {
    std::string home = HomeFolder();
    if (home.empty()) {
      Log::Error("Data folder: neither XDG_DATA_HOME nor a home folder is known");
      return std::nullopt;
    }
    base = std::filesystem::path(home) / ".local" / "share";
  }
  return Prepare(base / kAppFolder);
}

std::optional<std::filesystem::path> ResolveDataFolder(std::string_view requested) {
  if (requested.empty()) return DefaultDataFolder();
  return Prepare(std::filesystem::path(requested));
}

namespace {
std::optional<std::filesystem::path>& Opened() {
  static std::optional<std::filesystem::path> folder;
  return folder;
}
}  // namespace

// Opening the preferences already removes leftover temporary files, so a run must hold the
// DataFolderLock before calling this.
void OpenDataFolder(const std::filesystem::path& dataFolder) {
  OpenPrefs(dataFolder);
  OpenSaves(dataFolder);
  // Recorded last, once both opens have returned.
  Opened() = dataFolder;
}

const std::optional<std::filesystem::path>& OpenedDataFolder() { return Opened(); }

}  // namespace engine
