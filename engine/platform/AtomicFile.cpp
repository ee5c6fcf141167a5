/*
 * Replaces, reads, sets aside and tidies up small files with POSIX calls, and builds the folders
 * they live in. Failures come back as readable text, where an empty string means success, or as a
 * FileRead status. A replacement keeps to one order: write, fsync, close, rename, then fsync of
 * the folder. The target's name is not touched before the rename, so a failure up to that point
 * leaves the old content in place.
 */
#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The error number comes in as a value because building the text may itself change errno.
std::string Reason(std::string_view what, const std::filesystem::path& path, int err) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(err);
}

// Closes the descriptor on every path out of a function.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd(fd) {}
  ~FileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd; }
  // Closes now and reports the result: a failed close can mean lost data on some file systems.
  int Close() {
    int result = ::close(fd);
    // Cleared even when close failed: Linux has freed the number by then, and a second close in
    // the destructor could hit a descriptor opened since.
    fd = -1;
    return result;
  }

 private:
  int fd;
};

// A write may take fewer bytes than offered, so the loop moves on by what was taken: if 4 of 10
// bytes go out, the next call offers the other 6. On false, errno still holds the cause for the
// caller.
bool WriteAll(int fd, std::string_view text) {
  const char* data = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

int FsyncRetrying(int fd) {
  int result;
  do {
    result = ::fsync(fd);
  } while (result != 0 && errno == EINTR);
  return result;
}

}  // namespace

std::string WriteFileAtomically(const std::filesystem::path& path, std::string_view text) {
  // mkostemp opens with O_CREAT | O_EXCL and mode 0600: a fresh name nobody else writes, and
  // never a link that someone planted.
  std::string name = path.string() + ".tmp.XXXXXX";
  FileDescriptor file(::mkostemp(name.data(), O_CLOEXEC));
  // Copied only now because mkostemp has just replaced the X's in the name with the real suffix.
  const std::filesystem::path tmp = name;
  if (file.Get() < 0) return Reason("cannot create a temporary file beside", path, errno);
  std::string failure;
  // The first failing step ends the chain. Flushing must precede the rename, otherwise a power cut
  // could leave the final name on a file whose content never reached the disk.
  if (!WriteAll(file.Get(), text)) {
    failure = Reason("cannot write", tmp, errno);
  } else if (FsyncRetrying(file.Get()) != 0) {
    failure = Reason("cannot flush", tmp, errno);
  } else if (file.Close() != 0) {
    failure = Reason("cannot close", tmp, errno);
  } else if (::rename(tmp.c_str(), path.c_str()) != 0) {
    failure = Reason("cannot rename over", path, errno);
  }
  if (!failure.empty()) {
    ::unlink(tmp.c_str());
    return failure;
  }
  // The new name lives in the folder's entry list; sync the folder so the rename survives a
  // power cut too. Some file systems refuse fsync on a folder, which is harmless.
  std::filesystem::path folder = path.parent_path();
  // A bare file name has no parent path, and opening an empty path fails.
  if (folder.empty()) folder = ".";
  FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() >= 0) FsyncRetrying(dir.Get());
  return {};
}

void RemoveLeftoverTemporaries(const std::filesystem::path& path) {
  const std::string prefix = path.filename().string() + ".tmp";
  std::filesystem::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(folder, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // For "prefs.json" this matches "prefs.json.tmp" and "prefs.json.tmp.Ab12Cd" but not
    // "prefs.json.tmpl".
    bool ours = name == prefix || name.rfind(prefix + ".", 0) == 0;
    struct stat info {};
    if (!ours || ::lstat(it->path().c_str(), &info) != 0 || S_ISDIR(info.st_mode)) continue;
    if (::unlink(it->path().c_str()) == 0) {
      Log::Info("removed " + it->path().string() + ", left by an interrupted write");
    }
  }
}

FileRead ReadSmallFile(const std::filesystem::path& path, std::size_t maxBytes) {
  FileRead result;
  auto fail = [&](FileRead::Status status, std::string why) {
    result.status = status;
    result.error = std::move(why);
    // Drops what was read so far, so a failed result carries no partial text.
    result.text.clear();
    return result;
  };
  // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO; the regular-file
  // check below then turns it down.
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.Get() < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return result;  // no such file (or no such folder)
    return fail(FileRead::Status::Unreadable, Reason("cannot open", path, errno));
  }
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) {
    return fail(FileRead::Status::Unreadable, Reason("cannot inspect", path, errno));
  }
  if (!S_ISREG(info.st_mode)) {
    return fail(FileRead::Status::Unreadable, "not a regular file: " + path.string());
  }
  auto tooLarge = [&] {
    return fail(FileRead::Status::TooLarge, path.string() + " is larger than " +
                                                std::to_string(maxBytes) + " bytes");
  };
  // The limit is inclusive: with maxBytes 100, a file of 100 bytes passes and one of 101 is
  // refused before any reading.
  if (static_cast<unsigned long long>(info.st_size) > maxBytes) return tooLarge();
  result.text.reserve(static_cast<size_t>(info.st_size));
  char buffer[16384];
  for (;;) {
    ssize_t n = ::read(file.Get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(FileRead::Status::Unreadable, Reason("cannot read", path, errno));
    }
    if (n == 0) break;
    // The file may grow while it is read.
    if (result.text.size() + static_cast<size_t>(n) > maxBytes) return tooLarge();
    result.text.append(buffer, static_cast<size_t>(n));
  }
  result.status = FileRead::Status::Ok;
  return result;
}

std::string MoveFileAside(const std::filesystem::path& path) {
  std::filesystem::path bad = path;
  bad += ".bad";
  if (std::rename(path.c_str(), bad.c_str()) != 0) return Reason("cannot move aside", path, errno);
  return {};
}

// Works from the top down: "/home/a/b" tries "/home", then "/home/a", then "/home/a/b".
std::string CreateFolder(const std::filesystem::path& folder) {
  if (folder.empty()) return "no folder given";
  std::filesystem::path partial;
  for (const std::filesystem::path& part : folder) {
    partial /= part;
    if (part.empty() || part == "/" || part == "." || part == "..") continue;
    // Creating first and inspecting only on failure leaves no gap in which another process could
    // make the folder between a check and the mkdir.
    if (::mkdir(partial.c_str(), 0700) == 0) continue;
    int err = errno;
    struct stat info {};
    // stat follows links, so a link to a folder counts as one.
    if (err == EEXIST && ::stat(partial.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
    if (err == EEXIST) return "not a folder: " + partial.string();
    return Reason("cannot create folder", partial, err);
  }
  return {};
}

}  // namespace engine
