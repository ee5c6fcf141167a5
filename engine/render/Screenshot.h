#pragma once
// Writing a picture of the window: the desktop front end installs the writer; headless runs
// have none, so asking for a screenshot there is a clear failure.
#include <functional>
#include <string>

namespace engine {

class Screenshot {
 public:
  // Asks for a PNG of the next drawn frame to be written to `file`. False (with `error`)
  // when no display is there to take it. The result comes later: poll Pending() and Result().
  static bool Request(const std::string& file, std::string& error);
  static bool Pending();
  // After the capture: an empty string on success, else the reason.
  static const std::string& Result();

  // --- The front end ---------------------------------------------------------------------
  // Installed while a window exists.
  static void SetAvailable(bool available);
  static bool Available();
  // The file asked for, if any (the front end captures after drawing and calls Done).
  static const std::string& RequestedFile();
  static void Done(const std::string& error);
};

}  // namespace engine
