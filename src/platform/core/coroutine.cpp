/*
 * Runs coroutines cooperatively: a routine executes until it awaits something, the awaiter records
 * the wait in its RoutineState, and two passes per frame resume those whose wait is over. Nested
 * routines share one state, where top is the outermost frame and current the one to resume next. A
 * routine that is executing is only marked for stopping, and its frame is freed once control
 * returns to Resume. Finished entries stay listed until Compact runs after a pass, which keeps
 * indices steady during it.
 */
#include "platform/core/coroutine.h"

#include <algorithm>
#include <exception>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace plat {
namespace {
// Waits compare against the clock with a little slack, so that a wait of 1 s at 120 frames per
// second resumes on frame 120 despite rounding in the summed frame times.
constexpr double kTimeSlack = 1e-7;
// Lets WaitForEndOfFrame tell whether this frame's end pass is already under way.
bool g_inEndOfFramePass = false;

RoutineState* StateOf(Coroutine::Handle h) { return h.promise().state; }

// The earliest resumption is the next frame, so even a zero-length wait gives up the current one:
// WaitForSeconds(0) in frame 10 resumes in frame 11 at the soonest.
void Park(Coroutine::Handle h, WaitKind kind) {
  RoutineState* s = StateOf(h);
  s->current = h;
  s->wait = kind;
  s->notBeforeFrame = Time::frameCount() + 1;
}
}  // namespace

Coroutine& Coroutine::operator=(Coroutine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Coroutine::~Coroutine() {
  if (handle_) handle_.destroy();
}

// The exception ends here and is not passed to an awaiting routine. The mark makes Resume destroy
// the whole sequence once control is back there.
void Coroutine::promise_type::unhandled_exception() {
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    Log::Error(std::string("Timed sequence stopped by an exception: ") + e.what());
  } catch (...) {
    Log::Error("Timed sequence stopped by an unknown exception");
  }
  if (state) state->stopRequested = true;
}

// A nested routine hands control straight to its parent, which goes on in the same frame without
// waiting for a pass. The outermost one marks the state done and returns to Resume, which frees
// it.
std::coroutine_handle<> Coroutine::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& p = h.promise();
  if (p.parent) {
    if (p.state) p.state->current = p.parent;
    return p.parent;
  }
  if (p.state) p.state->done = true;
  return std::noop_coroutine();
}

// The child needs the shared state before it runs, since its own waits are written there. It
// starts at once, and its frame stays owned by the Coroutine being awaited.
std::coroutine_handle<> Coroutine::NestedAwaiter::await_suspend(Handle parent) noexcept {
  RoutineState* s = StateOf(parent);
  child.promise().state = s;
  child.promise().parent = parent;
  if (s) s->current = child;
  return child;
}

void WaitForSeconds::await_suspend(Coroutine::Handle h) noexcept {
  Park(h, WaitKind::Seconds);
  StateOf(h)->until = Time::timeAsDouble() + seconds;
}

void WaitForSecondsRealtime::await_suspend(Coroutine::Handle h) noexcept {
  Park(h, WaitKind::SecondsRealtime);
  StateOf(h)->until = Time::unscaledTimeAsDouble() + seconds;
}

void NextFrame::await_suspend(Coroutine::Handle h) noexcept { Park(h, WaitKind::NextFrame); }

void WaitForEndOfFrame::await_suspend(Coroutine::Handle h) noexcept {
  Park(h, WaitKind::EndOfFrame);
  // Asked for outside the end-of-frame pass: this frame's end will do.
  if (!g_inEndOfFramePass) StateOf(h)->notBeforeFrame = Time::frameCount();
}

void WaitUntil::await_suspend(Coroutine::Handle h) noexcept {
  Park(h, WaitKind::Until);
  StateOf(h)->condition = std::move(condition);
}

// A handle that is empty, finished or unknown counts as not running, so the wait is skipped.
bool WaitFor::await_ready() noexcept { return !Scheduler::Instance().IsRunning(routine); }

void WaitFor::await_suspend(Coroutine::Handle h) noexcept {
  Park(h, WaitKind::Routine);
  StateOf(h)->waitRoutine = routine.id;
}

Scheduler& Scheduler::Instance() {
  static Scheduler scheduler;
  return scheduler;
}

CoroutineHandle Scheduler::Start(Component* owner, Coroutine routine) {
  if (!routine) return {};
  // A null owner is allowed and gives a routine tied to no object. On refusal the routine
  // parameter still owns the frame and frees it.
  if (owner && (!owner->IsAlive() || !owner->gameObject() || !owner->gameObject()->activeInHierarchy())) {
    Log::Warning(owner && owner->gameObject() ? owner->gameObject()->name() : "?",
                 "Timed sequence not started: the object is inactive");
    return {};
  }
  auto state = std::make_unique<RoutineState>();
  RoutineState* s = state.get();
  s->id = nextId_++;
  // From here the state owns the frame, and Destroy or Clear has to free it.
  Coroutine::Handle h = routine.release();
  h.promise().state = s;
  s->top = h;
  s->current = h;
  s->owner = owner;
  if (owner) s->ownerLife = owner->life();
  routines_.push_back(std::move(state));
  CoroutineHandle handle{s->id};
  // A routine runs up to its first wait at once.
  Resume(*s);
  return handle;
}

// The old wait is cleared before resuming because the routine may record its next one before
// resume() returns. The running flag makes a stop requested from inside the routine wait until it
// suspends.
void Scheduler::Resume(RoutineState& s) {
  s.wait = WaitKind::None;
  s.condition = nullptr;
  s.running = true;
  s.current.resume();
  s.running = false;
  if (s.done || s.stopRequested) Destroy(s);
}

void Scheduler::Destroy(RoutineState& s) {
  if (s.running) {
    s.stopRequested = true;
    return;
  }
  if (s.top) {
    std::coroutine_handle<> top = s.top;
    // Cleared before destroying, so that a destructor in the frame that leads back here finds
    // nothing to free twice.
    s.top = {};
    top.destroy();
  }
  s.done = true;
  s.owner = nullptr;
  s.ownerLife.reset();
  s.condition = nullptr;
  dirty_ = true;
}

void Scheduler::Stop(CoroutineHandle handle) {
  for (auto& s : routines_) {
    if (s->id == handle.id && !s->done) Destroy(*s);
  }
}

// A routine that stops its own owner's routines carries on to its next suspension before it is
// destroyed.
void Scheduler::StopAllOf(const Component* owner) {
  for (auto& s : routines_) {
    if (s->owner == owner && !s->done) Destroy(*s);
  }
}

bool Scheduler::IsRunning(CoroutineHandle handle) const {
  if (!handle.valid()) return false;
  for (const auto& s : routines_) {
    if (s->id == handle.id) return !s->done && !s->stopRequested;
  }
  return false;
}

size_t Scheduler::RunningCount() const {
  size_t n = 0;
  for (const auto& s : routines_) n += (!s->done && !s->stopRequested) ? 1 : 0;
  return n;
}

// End-of-frame waits are ready only in the second pass, the other kinds only in the first. With
// until at 1.0, a clock of 0.99999995 already passes thanks to the slack.
bool Scheduler::Ready(const RoutineState& s, bool endOfFrame) const {
  if (s.done || s.running) return false;
  if (Time::frameCount() < s.notBeforeFrame) return false;
  switch (s.wait) {
    case WaitKind::EndOfFrame: return endOfFrame;
    case WaitKind::None:
    case WaitKind::NextFrame: return !endOfFrame;
    case WaitKind::Seconds: return !endOfFrame && Time::timeAsDouble() + kTimeSlack >= s.until;
    case WaitKind::SecondsRealtime:
      return !endOfFrame && Time::unscaledTimeAsDouble() + kTimeSlack >= s.until;
    case WaitKind::Until: return !endOfFrame && (!s.condition || s.condition());
    case WaitKind::Routine: return !endOfFrame && !IsRunning(CoroutineHandle{s.waitRoutine});
  }
  return false;
}

void Scheduler::ResumePass(bool endOfFrame) {
  // Routines started during this pass already ran to their first wait; they are not resumed.
  size_t count = routines_.size();
  for (size_t i = 0; i < count; ++i) {
    // Indexed access is needed because a resumed routine may start others and make the vector
    // reallocate. The state itself is held by pointer, so this reference stays valid.
    RoutineState& s = *routines_[i];
    if (s.done) continue;
    // Liveness is read from the shared Life record, as the owner pointer may already dangle.
    if (s.owner && (!s.ownerLife || !s.ownerLife->alive)) {
      Destroy(s);
      continue;
    }
    if (Ready(s, endOfFrame)) Resume(s);
  }
  Compact();
}

void Scheduler::ResumeAfterUpdates() { ResumePass(false); }

void Scheduler::ResumeEndOfFrame() {
  g_inEndOfFramePass = true;
  ResumePass(true);
  g_inEndOfFramePass = false;
}

void Scheduler::Compact() {
  if (!dirty_) return;
  dirty_ = false;
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [](const auto& s) { return s->done && !s->running; }),
                  routines_.end());
}

// Frees frames without checking the running flag, so it must be called from outside any routine.
// The id counter is kept, so old handles cannot match later routines.
void Scheduler::Clear() {
  for (auto& s : routines_) {
    if (s->top) {
      s->top.destroy();
      s->top = {};
    }
  }
  routines_.clear();
}

}  // namespace plat
