/*
 * Holds a data folder for one process through a non-blocking flock on a file inside it. The lock
 * lasts as long as the descriptor kept in `fd`, and the process id in the file serves only the
 * message shown to a second copy.
 */
#include "engine/platform/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

DataFolderLock::~DataFolderLock() { Release(); }

void DataFolderLock::Release() {
  if (fd >= 0) ::close(fd);  // closing lets go of the lock
  fd = -1;
}

DataFolderLock::Result DataFolderLock::Acquire(const std::filesystem::path& folder, std::string& message) {
  // An flock belongs to one open of the file, so taking the same folder again would otherwise
  // collide with our own lock.
  Release();
  const std::filesystem::path file = folder / kFileName;
  int handle = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (handle < 0) {
    message = "cannot make the lock file " + file.string() + ": " + std::strerror(errno);
    return Result::Failed;
  }
  int locked;
  do {
    locked = ::flock(handle, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    // Saved first, since pread and close may change errno.
    int err = errno;
    char pid[32] = {};
    ssize_t n = ::pread(handle, pid, sizeof pid - 1, 0);
    ::close(handle);
    if (err != EWOULDBLOCK) {
      message = "cannot lock " + file.string() + ": " + std::strerror(err);
      return Result::Failed;
    }
    std::string holder = n > 0 ? std::string(pid, size_t(n)) : "";
    while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
    message = "the game is already running" + (holder.empty() ? "" : " (process " + holder + ")") +
              " with the data folder " + folder.string();
    return Result::HeldByAnother;
  }
  // Ours now: leave our process id for the message of a second copy.
  std::string pid = std::to_string(::getpid()) + "\n";
  // Emptied before writing, since "99\n" over "12345\n" would leave "99\n45\n". The lock holds
  // even if this fails.
  if (::ftruncate(handle, 0) == 0) {
    ssize_t ignored = ::pwrite(handle, pid.data(), pid.size(), 0);
    (void)ignored;
  }
  fd = handle;
  return Result::Taken;
}

}  // namespace engine
