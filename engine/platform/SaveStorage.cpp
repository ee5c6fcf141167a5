/*
 * Turns root names into paths inside one save folder and reads, replaces or sets aside the
 * documents there. Every operation gets its path from PathOf, where an empty path means refusal,
 * so no file is touched for a bad name or without a folder. The file work itself is left to the
 * AtomicFile helpers, which hand back an error text that is logged here. One process-wide instance
 * starts without a folder until OpenSaves replaces it.
 */
#include "engine/platform/SaveStorage.h"

#include <sys/stat.h>


#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

namespace engine {
namespace {

// Why `root` cannot name a file in the save folder, or an empty string when it can.
std::string ProblemWithRoot(std::string_view root) {
  if (root.empty()) return "empty name";
  if (root == "." || root == "..") return "not a file name";
  for (char c : root) {
    // Where char is signed, the bytes of a non-ASCII UTF-8 name are negative and would count as
    // below 0x20; unsigned, they pass.
    unsigned char u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\') return "contains a path separator";
    if (u < 0x20 || u == 0x7F) return "contains a control character";
  }
  return {};
}

}  // namespace

SaveStorage::SaveStorage(const std::filesystem::path& dataFolder)
    : folder(dataFolder / kFolderName) {}

std::filesystem::path SaveStorage::PathOf(std::string_view root) const {
  // No log line here, so Read and Write can report a missing folder in their own way.
  if (folder.empty()) return {};
  if (std::string problem = ProblemWithRoot(root); !problem.empty()) {
    Log::Error("Save storage: refused root name \"" + std::string(root) + "\" (" + problem + ")");
    return {};
  }
  std::filesystem::path path = folder / std::string(root);
  // Appends to the name instead of replacing its extension: "save.txt" becomes "save.txt.json",
  // not "save.json".
  path += kExtension;
  return path;
}

bool SaveStorage::Exists(std::string_view root) const {
  std::filesystem::path path = PathOf(root);
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

FileRead SaveStorage::Read(std::string_view root) const {
  std::filesystem::path path = PathOf(root);
  if (path.empty()) {
    FileRead refused;
    refused.status = FileRead::Status::Unreadable;
    refused.error = folder.empty() ? "no data folder is open" : "refused root name";
    return refused;
  }
  FileRead read = ReadSmallFile(path, kMaxDocumentBytes);
  if (!read.error.empty()) Log::Error("Save storage: " + read.error);
  return read;
}

bool SaveStorage::Write(std::string_view root, std::string_view text) {
  // Tested before PathOf, whose empty result could not tell a missing folder from a refused root.
  if (folder.empty()) {
    Log::Once(LogLevel::Warning, "SaveStorage.noFolder",
              "Save storage: no data folder is open; saves are not kept");
    return false;
  }
  std::filesystem::path path = PathOf(root);
  if (path.empty()) return false;
  std::string error = CreateFolder(folder);
  if (error.empty()) {
    RemoveLeftoverTemporaries(path);
    error = WriteFileAtomically(path, text);
  }
  if (!error.empty()) {
    Log::Error("Save storage: " + error);
    return false;
  }
  EventLog::Record("save_written", {{"root", root}});
  return true;
}

bool SaveStorage::Commit() { return true; }

bool SaveStorage::MoveAside(std::string_view root) {
  std::filesystem::path path = PathOf(root);
  if (path.empty()) return false;
  if (std::string error = MoveFileAside(path); !error.empty()) {
    Log::Error("Save storage: " + error);
    return false;
  }
  Log::Warning("Save storage: moved " + path.string() + " to " + path.string() + ".bad");
  return true;
}

bool SaveStorage::KeepCopyAside(std::string_view root, std::string_view text) {
  std::filesystem::path path = PathOf(root);
  if (path.empty()) return false;
  path += ".bad";
  if (std::string error = WriteFileAtomically(path, text); !error.empty()) {
    Log::Error("Save storage: cannot keep a copy: " + error);
    return false;
  }
  Log::Warning("Save storage: kept a copy as " + path.string());
  return true;
}

SaveStorage& Saves() {
  static SaveStorage storage;
  return storage;
}

// Assigns into the existing object, so references already obtained from Saves() stay valid and see
// the new folder.
void OpenSaves(const std::filesystem::path& dataFolder) { Saves() = SaveStorage(dataFolder); }

}  // namespace engine
