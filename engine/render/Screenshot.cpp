/*
 * Keeps the one screenshot request that game code and the front end share. Request files it, the
 * front end sees it through RequestedFile, captures, and reports through Done, after which Pending
 * turns false and Result can be read.
 */
#include "engine/render/Screenshot.h"

#include "engine/core/EventLog.h"

namespace engine {

namespace {
struct State {
  bool available = false;
  bool pending = false;
  std::string file;
  std::string result;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

bool Screenshot::Request(const std::string& file, std::string& error) {
  State& s = S();
  if (!s.available) {
    error = "screenshots need a window: run the desktop game (panselhill without --headless)";
    return false;
  }
  if (file.empty()) {
    error = "no file name";
    return false;
  }
  // There is one slot: a second request before the capture replaces the first one's file name.
  s.pending = true;
  s.file = file;
  s.result.clear();
  return true;
}

bool Screenshot::Pending() { return S().pending; }
const std::string& Screenshot::Result() { return S().result; }
void Screenshot::SetAvailable(bool available) {
  S().available = available;
  if (!available) S().pending = false;
}
bool Screenshot::Available() { return S().available; }
const std::string& Screenshot::RequestedFile() {
  static const std::string none;
  return S().pending ? S().file : none;
}

void Screenshot::Done(const std::string& error) {
  State& s = S();
  // A report without a waiting request changes nothing, so an earlier result stays.
  if (!s.pending) return;
  s.pending = false;
  s.result = error;
  if (error.empty()) EventLog::Record("screenshot", {{"file", s.file}});
}

}  // namespace engine
