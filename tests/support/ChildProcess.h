#pragma once
// A program started beside the test (a second copy of the game, a game to kill), with its
// output going to a file. Killed when the object goes away if it still runs.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

class ChildProcess {
 public:
  // Starts `argv` (argv[0] is the program's path) with stdout and stderr to `outputFile`.
  ChildProcess(const std::vector<std::string>& argv, const std::filesystem::path& outputFile);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return pid > 0; }
  pid_t Pid() const { return pid; }
  // Sends `signal` (SIGKILL unless told otherwise).
  void Kill(int signal = 9);
  // Waits for the end; the exit status, or 128 + the signal that ended it.
  int Wait();

 private:
  pid_t pid = -1;
  bool reaped = false;
};

}  // namespace testing_support
