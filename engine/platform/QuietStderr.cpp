/*
 * Points the process's error descriptor at /dev/null for an object's lifetime, holding a duplicate
 * of the original and putting it back on destruction.
 */
#include "engine/platform/QuietStderr.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace engine {

QuietStderr::QuietStderr() {
  std::fflush(stderr);
  int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null < 0) return;
  saved = dup(STDERR_FILENO);
  if (saved >= 0 && dup2(null, STDERR_FILENO) < 0) {
    close(saved);
    saved = -1;
  }
  close(null);
}

QuietStderr::~QuietStderr() {
  if (saved < 0) return;
  // Pushes out buffered text while the descriptor still leads to /dev/null; after the restore it
  // would show.
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
}

}  // namespace engine
