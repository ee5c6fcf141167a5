#pragma once
// Keeps the terminal to what a player needs: while an object of this class lives, whatever is
// written to the process's standard error (by libraries probing for a sound card or a display,
// which print their own diagnostics there) goes nowhere. The caller reports the outcome itself,
// in one line. Only for short stretches around such probes; not thread-safe against other
// threads writing errors meanwhile.
namespace engine {

class QuietStderr {
 public:
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved = -1;  // the real standard error, restored on destruction
};

}  // namespace engine
