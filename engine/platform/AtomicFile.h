#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Small file helpers shared by the preference store, the save storage and the desktop
// settings. They keep player data that must survive a crash or a power cut at any moment, so a
// file is never rewritten in place.

// Replaces `path` with `text` so that a reader sees either the old file or the whole new one:
// writes a temporary file of its own beside it ("<path>.tmp.XXXXXX", created exclusively with
// mode 0600, so it never follows a link planted there and never meets another writer's),
// flushes it to the disk (fsync), renames it over `path` and syncs the folder so the rename
// itself is durable. The folder must exist.
// Returns an empty string on success, otherwise a readable reason (the old file is untouched and
// the temporary file is removed).
std::string WriteFileAtomically(const std::filesystem::path& path, std::string_view text);

// Removes what writes of `path` cut short left behind ("<path>.tmp" and "<path>.tmp.*"; links
// are removed, not followed). Only for a process that owns the data folder (see DataFolderLock),
// else it could pull a file from under another writer.
void RemoveLeftoverTemporaries(const std::filesystem::path& path);

// The result of reading a small file whole.
struct FileRead {
  enum class Status { Ok, Missing, TooLarge, Unreadable };
  Status status = Status::Missing;
  std::string text;   // the content, when Ok
  std::string error;  // why, when TooLarge or Unreadable

  bool Ok() const { return status == Status::Ok; }
};

// Reads a regular file of at most `maxBytes` whole. A larger file is not read at all (TooLarge):
// the player's data files are a few hundred bytes, and one of megabytes is damaged, not
// something to spend seconds and hundreds of megabytes on.
FileRead ReadSmallFile(const std::filesystem::path& path, std::size_t maxBytes);

// Renames `path` to "<path>.bad", replacing an older one, so a damaged file is kept for
// inspection. Returns an empty string on success, otherwise the reason.
std::string MoveFileAside(const std::filesystem::path& path);

// Creates `folder` and its parents (new folders get mode 0700: the data is the player's own).
// Returns an empty string on success (also when it already exists), otherwise the reason.
std::string CreateFolder(const std::filesystem::path& folder);

}  // namespace engine
