#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/platform/AtomicFile.h"

namespace engine {

// Whole-text documents addressed by a root name: the root "save.txt" is the file
// "<data folder>/saves/save.txt.json". Every Write replaces the whole file atomically (temporary
// file, fsync, rename), so a crash leaves either the old or the new document, never half of one.
//
// A root is a plain file name: empty names, "." and "..", path separators and control characters
// are refused with a logged error. Main thread only.
class SaveStorage {
 public:
  static constexpr const char* kFolderName = "saves";
  static constexpr const char* kExtension = ".json";
  // A document larger than this is damaged (Read reports TooLarge without reading it).
  static constexpr std::size_t kMaxDocumentBytes = 1 << 20;

  // Storage with no folder: nothing exists, reads find nothing and writes fail (logged once).
  // The process-wide storage is one of these until the application opens the data folder.
  SaveStorage() = default;

  // Documents live in "<dataFolder>/saves/"; the folder is created by the first Write.
  explicit SaveStorage(const std::filesystem::path& dataFolder);

  // Whether the document exists as a regular file (an empty file exists).
  bool Exists(std::string_view root) const;

  // The whole document (Ok), or why not: Missing, TooLarge (past kMaxDocumentBytes) or
  // Unreadable (a refused root, no folder, an I/O error; logged).
  FileRead Read(std::string_view root) const;

  // Replaces the document with `text`, creating the folder if needed (temporary files left by
  // an earlier write of it that was cut short are removed first). On success records
  // "save_written" {root} in the event log and returns true. On failure (disk full, folder not
  // creatable, bad root) logs the reason, leaves the old document as it was and returns false.
  bool Write(std::string_view root, std::string_view text);

  // Every successful Write is already on the disk when it returns, so there is nothing left to
  // commit; kept so callers can mark the end of a batch of writes. Always returns true.
  bool Commit();

  // Renames "<root>.json" to "<root>.json.bad", replacing an older ".bad", so a damaged document
  // is kept for inspection while the game starts over. Returns false (and logs why) when there
  // is no such document or it cannot be renamed.
  bool MoveAside(std::string_view root);
  // Writes `text` as "<root>.json.bad" (atomically, replacing an older one): a copy of a
  // document that is about to be replaced although part of it could not be used.
  bool KeepCopyAside(std::string_view root, std::string_view text);

  // "<folder>/<root>.json", or an empty path for a refused root or a storage with no folder.
  std::filesystem::path PathOf(std::string_view root) const;

  // "<dataFolder>/saves"; empty for a storage with no folder.
  const std::filesystem::path& Folder() const { return folder; }

 private:
  std::filesystem::path folder;
};

// The process-wide storage the game uses; it has no folder until OpenSaves is called.
SaveStorage& Saves();

// Points the process-wide storage at "<dataFolder>/saves". The application calls it once at
// start with the data folder; tests call it with a temporary folder.
void OpenSaves(const std::filesystem::path& dataFolder);

}  // namespace engine
