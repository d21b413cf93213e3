#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>

namespace engine {

/// Identifies a running routine of a component; 0 is none.
using RoutineId = std::uint64_t;

/// A timed routine: a C++20 coroutine that `co_await`s WaitSeconds or NextFrame. It runs
/// synchronously up to its first wait; the engine resumes it after that. Owned by the component
/// that starts it (Component::StartRoutine).
class Routine {
 public:
  struct promise_type {
    double wakeTime = 0;          // game time at which a WaitSeconds ends
    std::uint64_t wakeFrame = 0;  // first frame in which the routine may resume
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = o.handle_;
      o.handle_ = {};
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  /// Hands the coroutine over (to the engine).
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

/// Waits `seconds` of game time (frozen while the time scale is 0); never ends in the frame it
/// began, so WaitSeconds(0) resumes in the next frame.
struct WaitSeconds {
  explicit WaitSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

/// Resumes in the next frame's routine step, whatever the time scale.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

}  // namespace engine
