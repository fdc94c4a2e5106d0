#pragma once
// Routines: C++20 coroutines run by the frame loop on behalf of a component.
//
//   Routine Blink(float s) { co_await WaitForSeconds{s}; ...; co_await NextFrame{}; }
//   StartCoroutine(Blink(0.5f));
//
// Waits: NextFrame, WaitForSeconds (game time), WaitForSecondsRealtime (unscaled time),
// WaitForEndOfFrame, WaitUntil (a predicate checked each frame) and another Routine (resumes
// when that one ends). Time waits resume at the first frame in which that much time has passed;
// a wait of 0 s still waits one frame.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class RoutineState;
bool RoutineSweepable(const RoutineState& s);

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;  // the routine awaiting this one
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  bool done() const { return !handle_ || handle_.done(); }

  // Awaiting another routine runs it at once and resumes the caller when it ends.
  bool await_ready() const noexcept { return done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> caller);
  void await_resume() const noexcept {}

 private:
  friend class RoutineState;
  friend class Routines;
  Handle handle_;
};

enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, EndOfFrame, Predicate };

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
struct WaitForSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const { return predicate(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// One running routine: its outermost coroutine, the innermost one now waiting, and the wait.
class RoutineState {
 public:
  RoutineState(Component* owner, Routine routine) : owner_(owner), root_(std::move(routine)) {}
  Component* owner() const { return owner_; }
  bool finished() const { return root_.done() || stopped_; }

 private:
  friend class Routine;
  friend struct NextFrame;
  friend struct WaitForSeconds;
  friend struct WaitForSecondsRealtime;
  friend struct WaitForEndOfFrame;
  friend struct WaitUntil;
  friend class Routines;
  friend bool RoutineSweepable(const RoutineState&);
  void Wait(Routine::Handle at, WaitKind kind, double until = 0, std::function<bool()> pred = {});
  void Resume();
  bool StopIfOwnerLeaving();

  Component* owner_;
  Routine root_;
  std::coroutine_handle<> current_;
  WaitKind kind_ = WaitKind::None;
  double until_ = 0;
  int64_t sinceFrame_ = 0;
  std::function<bool()> predicate_;
  bool running_ = false;
  bool stopped_ = false;
};

// The scheduler the frame loop drives.
class Routines {
 public:
  static RoutineHandle Start(Component* owner, Routine routine);
  static void Stop(const RoutineHandle& routine);
  static void StopAll(Component* owner);
  static void ResumeFrame();       // step 7: next-frame, time and predicate waits
  static void ResumeEndOfFrame();  // step 8
  static size_t Count();
  // Real seconds until a waiting routine is due: 0 when one waits for a frame or a predicate.
  static double SecondsUntilDue();
  static void Reset();
};

}  // namespace engine
