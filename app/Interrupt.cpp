/*
 * Turns SIGINT and SIGTERM into a flag that Interrupted() reads.
 */
#include "app/Interrupt.h"

#include <signal.h>

#include <atomic>

namespace app {

namespace {

std::atomic<bool> interrupted{false};

void OnInterrupt(int signal) {
  // The old value is true from the second signal on, of either kind; the raised signal stays
  // blocked until this handler returns.
  if (interrupted.exchange(true)) {
    ::signal(signal, SIG_DFL);
    ::raise(signal);
  }
}

}  // namespace

void CatchInterrupts() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);
}

bool Interrupted() { return interrupted.load(); }

}  // namespace app
