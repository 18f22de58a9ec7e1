// Resumable routines: C++20 coroutines that wait on game time.
//
//   eng::Routine ShowDialogue(std::string msg) {
//     panel->setActive(true);
//     co_await eng::WaitSeconds{3};   // game seconds: stands still while time is frozen
//     panel->setActive(false);
//   }
//   startRoutine(ShowDialogue("Purchased!"));
//
// A routine runs at once up to its first wait. It stops when its owner's object is
// disabled or destroyed, or by stopAllRoutines().
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace eng {

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame };

struct WaitSeconds { float seconds; };
struct NextFrame {};
struct EndOfFrame {};

class Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double due = 0;              // game time at which a Seconds wait ends
    const double* clock = nullptr;  // the world's game time, set when the routine is started
    uint64_t frameArmed = 0;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }

    struct Awaiter {
      bool await_ready() const noexcept { return false; }
      void await_suspend(std::coroutine_handle<>) const noexcept {}
      void await_resume() const noexcept {}
    };
    Awaiter await_transform(WaitSeconds w) {
      wait = WaitKind::Seconds;
      due = (clock ? *clock : 0.0) + double(w.seconds);
      return {};
    }
    Awaiter await_transform(NextFrame) { wait = WaitKind::NextFrame; return {}; }
    Awaiter await_transform(EndOfFrame) { wait = WaitKind::EndOfFrame; return {}; }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) { reset(); h_ = std::exchange(o.h_, {}); }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  Handle release() { return std::exchange(h_, {}); }
  explicit operator bool() const { return bool(h_); }

 private:
  void reset() { if (h_) h_.destroy(); h_ = {}; }
  Handle h_;
};

}  // namespace eng
