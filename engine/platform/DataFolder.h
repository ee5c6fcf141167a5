#pragma once
#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

// The folder the game keeps the player's data in (preferences, saves). Same place SDL's
// preference path gives on Linux, so nothing moves when the desktop front end links SDL:
// "$XDG_DATA_HOME/panselhill/" when XDG_DATA_HOME is an absolute path, otherwise
// "$HOME/.local/share/panselhill/" (HOME, or the account's home folder when HOME is unset).
// The folder is created (mode 0700) if missing. Returns nullopt, with a logged error, when no
// home is known or the folder cannot be created; the game then runs without persistence.
std::optional<std::filesystem::path> DefaultDataFolder();

// The folder given by `--data-dir DIR` when `requested` is not empty, otherwise
// DefaultDataFolder(). A requested folder is created as well; nullopt (logged) when it cannot be.
std::optional<std::filesystem::path> ResolveDataFolder(std::string_view requested);

// Opens the process-wide preference store and save storage in `dataFolder` (OpenPrefs and
// OpenSaves in one call).
void OpenDataFolder(const std::filesystem::path& dataFolder);
// The folder OpenDataFolder opened last; nullopt before (data then lives in memory only).
const std::optional<std::filesystem::path>& OpenedDataFolder();

}  // namespace engine
