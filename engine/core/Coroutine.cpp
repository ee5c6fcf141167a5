/*
 * Each awaitable describes its wait in the coroutine's promise as it suspends, and the world reads
 * that record to decide when to resume. The clocks come from the current world, so one must exist
 * when a timed or frame wait begins.
 */
#include "engine/core/Coroutine.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <exception>

namespace engine {

void Coroutine::promise_type::unhandled_exception() {
  try {
    // Rethrowing is the way to get at the exception's type; caught here, it ends the sequence
    // without reaching whoever resumed it.
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("timed sequence stopped by an exception: ") + e.what());
  } catch (...) {
    Log::Error("timed sequence stopped by an unknown exception");
  }
}

void WaitForSeconds::await_suspend(Coroutine::Handle h) const {
  auto& w = h.promise().wait;
  // Clears what the previous wait left, including a stored condition and whatever it captured.
  w = {};
  w.kind = Coroutine::Wait::Kind::Seconds;
  w.until = CurrentWorld().time.preciseTime() + seconds;
}

void WaitForSecondsRealtime::await_suspend(Coroutine::Handle h) const {
  auto& w = h.promise().wait;
  w = {};
  w.kind = Coroutine::Wait::Kind::RealtimeSeconds;
  w.until = CurrentWorld().time.unscaledTime() + seconds;
}

void NextFrame::await_suspend(Coroutine::Handle h) const {
  auto& w = h.promise().wait;
  w = {};
  w.kind = Coroutine::Wait::Kind::Frame;
  w.frame = CurrentWorld().time.frameCount();
}

void WaitUntil::await_suspend(Coroutine::Handle h) const {
  auto& w = h.promise().wait;
  w = {};
  w.kind = Coroutine::Wait::Kind::Until;
  w.condition = condition;
}

}  // namespace engine
