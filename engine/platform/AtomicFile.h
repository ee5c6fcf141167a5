#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Small file helpers shared by the preference store and the save storage. Both keep player data
// that must survive a crash or a power cut at any moment, so a file is never rewritten in place.

// Replaces `path` with `text` so that a reader sees either the old file or the whole new one:
// writes "<path>.tmp" (mode 0600), flushes it to the disk (fsync), renames it over `path` and
// syncs the folder so the rename itself is durable. The folder must exist.
// Returns an empty string on success, otherwise a readable reason (the old file is untouched and
// the temporary file is removed).
std::string WriteFileAtomically(const std::filesystem::path& path, std::string_view text);

// The whole content of a regular file, or nullopt when it is missing or cannot be read; in the
// latter case `error` (if given) receives the reason, and stays empty when the file is simply
// missing.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path,
                                         std::string* error = nullptr);

// The temporary name WriteFileAtomically uses for `path`: "<path>.tmp".
std::filesystem::path TemporaryPathFor(const std::filesystem::path& path);

// Creates `folder` and its parents (new folders get mode 0700: the data is the player's own).
// Returns an empty string on success (also when it already exists), otherwise the reason.
std::string CreateFolder(const std::filesystem::path& folder);

}  // namespace engine
