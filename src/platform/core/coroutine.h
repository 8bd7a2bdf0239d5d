#pragma once
// Timed sequences on C++20 coroutines. A routine returns Coroutine and waits with
//   co_await WaitForSeconds{1.5f};      scaled time
//   co_await WaitForSecondsRealtime{1}; unscaled time
//   co_await NextFrame{};               one frame (resumes after the next frame's updates)
//   co_await WaitForEndOfFrame{};       after this frame's rendering
//   co_await WaitUntil{[&]{ return done; }};
//   co_await OtherRoutine();            runs another sequence to its end
//   co_await WaitFor{handle};           waits for a separately started sequence
// Routines belong to a component and stop when its object is deactivated or destroyed.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/object.h"

namespace plat {

class Component;

enum class WaitKind { None, Seconds, SecondsRealtime, NextFrame, EndOfFrame, Until, Routine };

struct CoroutineHandle {
  uint64_t id = 0;
  bool valid() const { return id != 0; }
  bool operator==(const CoroutineHandle&) const = default;
};

struct RoutineState {
  uint64_t id = 0;
  std::coroutine_handle<> top;
  std::coroutine_handle<> current;
  Component* owner = nullptr;
  std::shared_ptr<Life> ownerLife;
  WaitKind wait = WaitKind::None;
  double until = 0;
  std::function<bool()> condition;
  uint64_t waitRoutine = 0;
  uint64_t notBeforeFrame = 0;
  bool done = false;
  bool running = false;
  bool stopRequested = false;
};

class Coroutine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    RoutineState* state = nullptr;
    std::coroutine_handle<> parent;
    Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Coroutine() = default;
  explicit Coroutine(Handle h) : handle_(h) {}
  Coroutine(Coroutine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Coroutine& operator=(Coroutine&& o) noexcept;
  Coroutine(const Coroutine&) = delete;
  ~Coroutine();

  Handle release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }
  explicit operator bool() const { return bool(handle_); }

  // Awaiting a Coroutine runs it inside the awaiting routine.
  struct NestedAwaiter {
    Handle child;
    bool await_ready() noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() noexcept {}
  };
  NestedAwaiter operator co_await() && { return NestedAwaiter{handle_}; }

 private:
  Handle handle_;
};

// Base of the wait awaitables: records what the routine waits for.
struct WaitBase {
  bool await_ready() noexcept { return false; }
  void await_resume() noexcept {}
};
struct WaitForSeconds : WaitBase {
  float seconds;
  explicit WaitForSeconds(float s) : seconds(s) {}
  void await_suspend(Coroutine::Handle h) noexcept;
};
struct WaitForSecondsRealtime : WaitBase {
  float seconds;
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  void await_suspend(Coroutine::Handle h) noexcept;
};
struct NextFrame : WaitBase {
  void await_suspend(Coroutine::Handle h) noexcept;
};
struct WaitForEndOfFrame : WaitBase {
  void await_suspend(Coroutine::Handle h) noexcept;
};
struct WaitUntil : WaitBase {
  std::function<bool()> condition;
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  bool await_ready() noexcept { return condition && condition(); }
  void await_suspend(Coroutine::Handle h) noexcept;
};
struct WaitWhile : WaitUntil {
  explicit WaitWhile(std::function<bool()> c)
      : WaitUntil([c = std::move(c)] { return !c(); }) {}
};
struct WaitFor : WaitBase {
  CoroutineHandle routine;
  explicit WaitFor(CoroutineHandle r) : routine(r) {}
  bool await_ready() noexcept;
  void await_suspend(Coroutine::Handle h) noexcept;
};

// Runs every routine. The frame loop resumes them after the updates and at the end of the frame.
class Scheduler {
 public:
  static Scheduler& Instance();

  CoroutineHandle Start(Component* owner, Coroutine routine);
  void Stop(CoroutineHandle handle);
  void StopAllOf(const Component* owner);
  bool IsRunning(CoroutineHandle handle) const;
  size_t RunningCount() const;

  void ResumeAfterUpdates();
  void ResumeEndOfFrame();
  void Clear();

 private:
  void ResumePass(bool endOfFrame);
  bool Ready(const RoutineState& s, bool endOfFrame) const;
  void Resume(RoutineState& s);
  void Destroy(RoutineState& s);
  void Compact();

  std::vector<std::unique_ptr<RoutineState>> routines_;
  uint64_t nextId_ = 1;
  bool dirty_ = false;
};

}  // namespace plat
