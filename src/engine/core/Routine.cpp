/*
 * Runs coroutines in steps driven by the frame loop. Start lists a state and runs the routine up
 * to its first wait. Each wait records its kind and due time in that state, and the two Resume
 * passes continue the routines whose wait is over. A routine awaited by another shares its
 * caller's state, in which current_ is the coroutine to resume next. Stopping only sets a flag;
 * the sweep after a pass removes the entry.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <limits>

#include "engine/core/FrameRequests.h"
#include "engine/core/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
std::vector<std::shared_ptr<RoutineState>>& All() {
  static std::vector<std::shared_ptr<RoutineState>> all;
  return all;
}
RoutineState* StateOf(Routine::Handle h) { return h.promise().state; }
}  // namespace

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    // The source is left empty, so the coroutine frame is destroyed by one owner only.
    handle_ = std::exchange(o.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  // An awaited routine hands control straight back to its caller in the same step. A root has no
  // continuation, so the no-op handle returns control to Resume.
  if (auto c = h.promise().continuation) return c;
  return std::noop_coroutine();
}

// The exception ends here in the log; the routine then goes to its final suspend point like one
// that ended normally.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error("routine failed: {}", e.what());
  } catch (...) {
    Log::Error("routine failed");
  }
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<promise_type> caller) {
  // The inner routine needs the shared state before it runs, since its own waits look it up in the
  // promise. Returning its handle starts it at once, without waiting for a frame.
  handle_.promise().state = StateOf(caller);
  handle_.promise().continuation = caller;
  StateOf(caller)->current_ = handle_;
  return handle_;
}

void NextFrame::await_suspend(Routine::Handle h) const { StateOf(h)->Wait(h, WaitKind::NextFrame); }
void WaitForSeconds::await_suspend(Routine::Handle h) const {
  StateOf(h)->Wait(h, WaitKind::GameSeconds, Time::time + seconds);
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
  StateOf(h)->Wait(h, WaitKind::RealSeconds, Time::unscaledTime + seconds);
}
void WaitForEndOfFrame::await_suspend(Routine::Handle h) const { StateOf(h)->Wait(h, WaitKind::EndOfFrame); }
void WaitUntil::await_suspend(Routine::Handle h) const {
  StateOf(h)->Wait(h, WaitKind::Predicate, 0, predicate);
}

void RoutineState::Wait(Routine::Handle at, WaitKind kind, double until, std::function<bool()> pred) {
  current_ = at;
  kind_ = kind;
  until_ = until;
  sinceFrame_ = Time::frameCount;
  predicate_ = std::move(pred);
}

void RoutineState::Resume() {
  // The old wait is cleared before resuming because the coroutine records its next one while it
  // runs; clearing afterwards would erase it.
  kind_ = WaitKind::None;
  predicate_ = nullptr;
  running_ = true;
  current_.resume();
  running_ = false;
}

RoutineHandle Routines::Start(Component* owner, Routine routine) {
  if (routine.done()) return {};
  auto state = std::make_shared<RoutineState>(owner, std::move(routine));
  // The promise keeps a raw pointer to the state, which therefore lives on the heap at a fixed
  // address while the list holds it.
  state->root_.handle_.promise().state = state.get();
  state->current_ = state->root_.handle_;
  All().push_back(state);
  // The first step runs inside Start, before the caller has the handle.
  state->Resume();
  return state;
}

void Routines::Stop(const RoutineHandle& routine) {
  // Only a mark, because the call may come from the routine itself, whose frame must not be
  // destroyed while it runs. A handle whose state is gone does nothing.
  if (auto s = routine.lock()) s->stopped_ = true;
}

void Routines::StopAll(Component* owner) {
  for (auto& s : All())
    if (s->owner_ == owner) s->stopped_ = true;
}

bool RoutineSweepable(const RoutineState& s) { return !s.running_ && s.finished(); }

// A component marked for destruction runs no further step (its Update is skipped too), so its
// routines stop now rather than at the end of the frame.
bool RoutineState::StopIfOwnerLeaving() {
  if (owner_ && owner_->IsDestroyed()) stopped_ = true;
  return stopped_;
}

namespace {
// Drops finished and stopped routines; a routine that stops itself is only destroyed once it
// has returned control to the scheduler.
void Sweep() {
  auto& all = All();
  all.erase(std::remove_if(all.begin(), all.end(),
                           [](auto& s) { return RoutineSweepable(*s); }),
            all.end());
}

bool Due(WaitKind kind, int64_t since, double until, const std::function<bool()>& pred) {
  constexpr double kEpsilon = 1e-6;
  // A wait never ends in the frame it began, not even one of zero seconds. The tolerance absorbs
  // rounding in the clock: a wait until 2.0 is due at 1.9999995.
  bool laterFrame = Time::frameCount > since;
  switch (kind) {
    case WaitKind::NextFrame: return laterFrame;
    case WaitKind::GameSeconds: return laterFrame && Time::time + kEpsilon >= until;
    case WaitKind::RealSeconds: return laterFrame && Time::unscaledTime + kEpsilon >= until;
    // The predicate is not called in the frame that set it, and an empty one never comes due.
    case WaitKind::Predicate: return laterFrame && pred && pred();
    default: return false;
  }
}
}  // namespace

namespace {
// The routines to look at this pass: resuming one may start or stop others. Kept between
// frames so that a steady frame allocates nothing.
std::vector<std::shared_ptr<RoutineState>>& Snapshot() {
  static std::vector<std::shared_ptr<RoutineState>> snapshot;
  // The copied pointers keep each state alive through the pass. Both passes share this vector, so
  // one must not run inside the other.
  snapshot.assign(All().begin(), All().end());
  return snapshot;
}
}  // namespace

void Routines::ResumeFrame() {
  auto& snapshot = Snapshot();
  for (auto& s : snapshot) {
    // Checked at each routine's turn, so one stopped by an earlier routine in this pass takes no
    // further step.
    if (s->finished() || s->running_ || s->StopIfOwnerLeaving()) continue;
    if (s->kind_ == WaitKind::EndOfFrame || s->kind_ == WaitKind::None) continue;
    if (Due(s->kind_, s->sinceFrame_, s->until_, s->predicate_)) s->Resume();
  }
  // The copies go first, so that the sweep can release the last reference to a finished routine.
  snapshot.clear();
  Sweep();
}

void Routines::ResumeEndOfFrame() {
  auto& snapshot = Snapshot();
  // There is no later-frame test here: a wait begun during this frame's update ends in the same
  // frame. A routine that waits for the end of frame again is resumed once per pass.
  for (auto& s : snapshot)
    if (!s->finished() && !s->running_ && !s->StopIfOwnerLeaving() && s->kind_ == WaitKind::EndOfFrame)
      s->Resume();
  snapshot.clear();
  Sweep();
}

size_t Routines::Count() {
  size_t n = 0;
  for (auto& s : All()) n += s->finished() ? 0 : 1;
  return n;
}

// Tells how long the loop may idle: real-time waits with 0.5 and 2 seconds left give 0.5, an
// overdue one gives 0, and infinity means no routine has a wait pending.
double Routines::SecondsUntilDue() {
  double soonest = std::numeric_limits<double>::infinity();
  for (auto& s : All()) {
    if (s->finished()) continue;
    switch (s->kind_) {
      case WaitKind::GameSeconds: soonest = std::min(soonest, FrameRequests::GameToReal(s->until_ - Time::time)); break;
      case WaitKind::RealSeconds: soonest = std::min(soonest, std::max(0.0, s->until_ - Time::unscaledTime)); break;
      case WaitKind::None: break;
      default: return 0;  // a frame, the end of one, or a predicate looked at every frame
    }
  }
  return soonest;
}

void Routines::Reset() { All().clear(); }

RoutineHandle Component::StartCoroutine(Routine routine) {
  if (!isActiveAndEnabled()) {
    Log::Warning("routine not started: component of \"{}\" is inactive",
                 gameObject() ? gameObject()->name() : std::string("?"));
    return {};
  }
  return Routines::Start(this, std::move(routine));
}

void Component::StopCoroutine(const RoutineHandle& routine) { Routines::Stop(routine); }
void Component::StopAllCoroutines() { Routines::StopAll(this); }

}  // namespace engine
