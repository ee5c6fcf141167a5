#pragma once
#include <coroutine>
#include <functional>
#include <utility>

namespace engine {

// A timed sequence run by the world on the main thread, one step per frame at most:
//
//   Coroutine ShowLater() {
//     co_await WaitForSeconds(4.0f);   // scaled game time
//     ...
//   }
//   StartCoroutine(ShowLater());
//
// It runs synchronously up to its first wait. It ends with its owner's destruction or when
// the owner's object is deactivated.
class Coroutine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  // What the coroutine waits for; checked each frame after Update.
  struct Wait {
    enum class Kind { None, Seconds, RealtimeSeconds, Frame, Until } kind = Kind::None;
    double until = 0;                  // for the two timed waits: the clock value to reach
    long long frame = 0;               // for Frame: the frame that must have passed
    std::function<bool()> condition;   // for Until
  };

  struct promise_type {
    Wait wait;
    Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Coroutine() = default;
  explicit Coroutine(Handle h) : handle(h) {}
  Coroutine(Coroutine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
  Coroutine& operator=(Coroutine&& other) noexcept {
    if (this != &other) {
      if (handle) handle.destroy();
      handle = std::exchange(other.handle, {});
    }
    return *this;
  }
  Coroutine(const Coroutine&) = delete;
  Coroutine& operator=(const Coroutine&) = delete;
  ~Coroutine() {
    if (handle) handle.destroy();
  }

  Handle Release() { return std::exchange(handle, {}); }

 private:
  Handle handle;
};

// Awaitables. The clock values are filled in by the world when the coroutine suspends.
struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h) const;
  void await_resume() const noexcept {}
};

// Resumes at the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h) const;
  void await_resume() const noexcept {}
};

// Resumes at the first frame at which the condition holds (checked once per frame).
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return condition && condition(); }
  void await_suspend(Coroutine::Handle h) const;
  void await_resume() const noexcept {}
};

}  // namespace engine
