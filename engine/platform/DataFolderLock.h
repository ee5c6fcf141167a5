#pragma once
#include <filesystem>
#include <string>

namespace engine {

// One running game per data folder. Two copies writing the same progress and preference files
// would each overwrite what the other just saved, so a run takes this lock before it opens the
// folder and keeps it to the end. The lock is the kernel's (flock on "<folder>/panselhill.lock"),
// so a copy that crashes or is killed releases it at once; the file itself stays and holds the
// process id of the last holder, for the message a second copy prints.
class DataFolderLock {
 public:
  static constexpr const char* kFileName = "panselhill.lock";

  enum class Result {
    Taken,          // this process holds the folder now
    HeldByAnother,  // another running copy holds it
    Failed,         // the lock file cannot be made (a read-only folder, say)
  };

  DataFolderLock() = default;
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  // Takes the lock of `folder` (which must exist), without waiting. When it is not Taken,
  // `message` says why in words for the player; with HeldByAnother it names the other process.
  Result Acquire(const std::filesystem::path& folder, std::string& message);
  // Lets go of the lock (also done by the destructor).
  void Release();
  bool Held() const { return fd >= 0; }

 private:
  int fd = -1;
};

}  // namespace engine
