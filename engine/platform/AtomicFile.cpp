#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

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
    fd = -1;
    return result;
  }

 private:
  int fd;
};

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

std::filesystem::path TemporaryPathFor(const std::filesystem::path& path) {
  std::filesystem::path tmp = path;
  tmp += ".tmp";
  return tmp;
}

std::string WriteFileAtomically(const std::filesystem::path& path, std::string_view text) {
  const std::filesystem::path tmp = TemporaryPathFor(path);
  std::string failure;
  {
    FileDescriptor file(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (file.Get() < 0) return Reason("cannot create", tmp, errno);
    if (!WriteAll(file.Get(), text)) {
      failure = Reason("cannot write", tmp, errno);
    } else if (FsyncRetrying(file.Get()) != 0) {
      failure = Reason("cannot flush", tmp, errno);
    } else if (file.Close() != 0) {
      failure = Reason("cannot close", tmp, errno);
    }
  }
  if (failure.empty() && ::rename(tmp.c_str(), path.c_str()) != 0) {
    failure = Reason("cannot rename over", path, errno);
  }
  if (!failure.empty()) {
    ::unlink(tmp.c_str());
    return failure;
  }
  // The new name lives in the folder's entry list; sync the folder so the rename survives a
  // power cut too. Some file systems refuse fsync on a folder, which is harmless.
  std::filesystem::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() >= 0) FsyncRetrying(dir.Get());
  return {};
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string* error) {
  if (error) error->clear();
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.Get() < 0) {
    if (errno != ENOENT && error) *error = Reason("cannot open", path, errno);
    return std::nullopt;
  }
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) {
    if (error) *error = Reason("cannot inspect", path, errno);
    return std::nullopt;
  }
  if (!S_ISREG(info.st_mode)) {
    if (error) *error = "not a regular file: " + path.string();
    return std::nullopt;
  }
  std::string text;
  text.reserve(static_cast<size_t>(info.st_size));
  char buffer[16384];
  for (;;) {
    ssize_t n = ::read(file.Get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (error) *error = Reason("cannot read", path, errno);
      return std::nullopt;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  return text;
}

std::string CreateFolder(const std::filesystem::path& folder) {
  if (folder.empty()) return "no folder given";
  std::filesystem::path partial;
  for (const std::filesystem::path& part : folder) {
    partial /= part;
    if (part.empty() || part == "/" || part == "." || part == "..") continue;
    if (::mkdir(partial.c_str(), 0700) == 0) continue;
    int err = errno;
    struct stat info {};
    if (err == EEXIST && ::stat(partial.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
    if (err == EEXIST) return "not a folder: " + partial.string();
    return Reason("cannot create folder", partial, err);
  }
  return {};
}

}  // namespace engine
