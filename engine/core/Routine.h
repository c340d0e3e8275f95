#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

class Component;

// What a suspended routine waits for. The scheduler keeps one list per clock it is checked on.
enum class WaitKind {
  None,
  NextFrame,
  GameSeconds,
  RealSeconds,
  EndOfFrame,
  PhysicsStep,
  Until,
  Done
};

struct RoutineState {
  std::coroutine_handle<> handle;
  Component* owner = nullptr;
  std::weak_ptr<void> ownerToken;
  bool hasOwner = false;
  bool done = false;
  bool cancelled = false;
  bool running = false;
  bool parked = false;
  bool started = false;
  WaitKind wait = WaitKind::None;
  double until = 0;
  int64_t frame = 0;
  std::function<bool()> predicate;
  std::shared_ptr<RoutineState> awaited;
  // The awaited routine was started by this one's co_await: stopping this one stops it too.
  bool ownsAwaited = false;
  std::exception_ptr error;

  ~RoutineState();
  bool OwnerAlive() const { return !hasOwner || !ownerToken.expired(); }
  // Runs the routine up to its next wait (or its end).
  void Resume();
  // Ends the routine without resuming it; its frame is destroyed at once unless it is running.
  void Cancel();
  bool Finished() const { return done || cancelled; }
};

using RoutineHandle = std::shared_ptr<RoutineState>;

struct PromiseBase {
  RoutineHandle state = std::make_shared<RoutineState>();
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept {
    state->done = true;
    return {};
  }
  void unhandled_exception();
};

// A timed routine: a coroutine that waits with co_await on the awaitables below.
class [[nodiscard]] Routine {
 public:
  struct promise_type : PromiseBase {
    Routine get_return_object() {
      state->handle = std::coroutine_handle<promise_type>::from_promise(*this);
      return Routine(state);
    }
    void return_void() {}
  };
  Routine() = default;
  explicit Routine(RoutineHandle s) : state_(std::move(s)) {}
  RoutineHandle Release() { return std::move(state_); }
  const RoutineHandle& State() const { return state_; }

 private:
  RoutineHandle state_;
};

// An asynchronous task with a result, resumed on the main loop. Start it, or co_await it from a
// routine or another task (which starts it when needed).
template <class T>
class [[nodiscard]] Task {
 public:
  struct promise_type : PromiseBase {
    std::shared_ptr<std::optional<T>> result = std::make_shared<std::optional<T>>();
    Task get_return_object() {
      state->handle = std::coroutine_handle<promise_type>::from_promise(*this);
      return Task(state, result);
    }
    void return_value(T v) { *result = std::move(v); }
  };
  Task() = default;
  Task(RoutineHandle s, std::shared_ptr<std::optional<T>> r)
      : state_(std::move(s)), result_(std::move(r)) {}
  const RoutineHandle& State() const { return state_; }
  bool Done() const { return state_ && state_->Finished(); }
  // The result once done (or the default when the task failed or was cancelled).
  T Result() const { return result_ && result_->has_value() ? **result_ : T{}; }
  // Starts the task with no owner: it lives until it ends.
  void Start();

 private:
  RoutineHandle state_;
  std::shared_ptr<std::optional<T>> result_;
};

// Scheduler of all routines; the engine loop drives its three resume points.
class Routines {
 public:
  static void Park(const RoutineHandle& r);
  // Runs a new routine (owned by owner, or by nobody) up to its first wait.
  static RoutineHandle Start(RoutineHandle r, Component* owner);
  static void ResumePhysicsStep();
  static void ResumeFrame();
  static void ResumeEndOfFrame();
  static void Clear();
  static size_t Count();

 private:
  static void Forget(const RoutineHandle& r);
  static void Pass(std::vector<RoutineHandle>& bucket);
};

namespace detail {
template <class P>
RoutineState& StateOf(std::coroutine_handle<P> h) {
  return *h.promise().state;
}
struct WaitBase {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Waits game seconds (scaled time; a time scale of 0 never ends it).
struct WaitSeconds : detail::WaitBase {
  double seconds;
  explicit WaitSeconds(double s) : seconds(s) {}
  template <class P>
  void await_suspend(std::coroutine_handle<P> h);
};
// Waits seconds of the clock, whatever the time scale.
struct WaitRealSeconds : detail::WaitBase {
  double seconds;
  explicit WaitRealSeconds(double s) : seconds(s) {}
  template <class P>
  void await_suspend(std::coroutine_handle<P> h);
};
// Resumes in the next frame, after the per-frame calls.
struct NextFrame : detail::WaitBase {
  template <class P>
  void await_suspend(std::coroutine_handle<P> h);
};
// Resumes after this frame has been drawn.
struct EndOfFrame : detail::WaitBase {
  template <class P>
  void await_suspend(std::coroutine_handle<P> h);
};
// Resumes after the next physics step.
struct NextPhysicsStep : detail::WaitBase {
  template <class P>
  void await_suspend(std::coroutine_handle<P> h);
};
// Resumes in the first frame in which the predicate holds (checked once per frame).
struct WaitUntil {
  std::function<bool()> predicate;
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  bool await_ready() const { return predicate(); }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h);
  void await_resume() const noexcept {}
};
// Waits for another routine (already started) to finish.
struct WaitRoutine {
  RoutineHandle other;
  explicit WaitRoutine(RoutineHandle o) : other(std::move(o)) {}
  bool await_ready() const { return !other || other->Finished(); }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h);
  void await_resume() const noexcept {}
};

double NowForWait(WaitKind kind);

template <class P>
void WaitSeconds::await_suspend(std::coroutine_handle<P> h) {
  auto& s = detail::StateOf(h);
  s.wait = WaitKind::GameSeconds;
  s.until = NowForWait(WaitKind::GameSeconds) + seconds;
  Routines::Park(h.promise().state);
}
template <class P>
void WaitRealSeconds::await_suspend(std::coroutine_handle<P> h) {
  auto& s = detail::StateOf(h);
  s.wait = WaitKind::RealSeconds;
  s.until = NowForWait(WaitKind::RealSeconds) + seconds;
  Routines::Park(h.promise().state);
}
template <class P>
void NextFrame::await_suspend(std::coroutine_handle<P> h) {
  auto& s = detail::StateOf(h);
  s.wait = WaitKind::NextFrame;
  s.frame = static_cast<int64_t>(NowForWait(WaitKind::NextFrame));
  Routines::Park(h.promise().state);
}
template <class P>
void EndOfFrame::await_suspend(std::coroutine_handle<P> h) {
  detail::StateOf(h).wait = WaitKind::EndOfFrame;
  Routines::Park(h.promise().state);
}
template <class P>
void NextPhysicsStep::await_suspend(std::coroutine_handle<P> h) {
  detail::StateOf(h).wait = WaitKind::PhysicsStep;
  Routines::Park(h.promise().state);
}
template <class P>
void WaitUntil::await_suspend(std::coroutine_handle<P> h) {
  auto& s = detail::StateOf(h);
  s.wait = WaitKind::Until;
  s.predicate = std::move(predicate);
  Routines::Park(h.promise().state);
}
template <class P>
void WaitRoutine::await_suspend(std::coroutine_handle<P> h) {
  auto& s = detail::StateOf(h);
  s.wait = WaitKind::Done;
  s.awaited = other;
  Routines::Park(h.promise().state);
}

// co_await on a routine handle waits for it.
inline WaitRoutine operator co_await(RoutineHandle h) {
  return WaitRoutine(std::move(h));
}

// co_await on a new routine starts it (owned like nothing: it ends with its awaiter's waits)
// and waits for it.
struct AwaitNewRoutine {
  RoutineHandle inner;
  bool await_ready() const noexcept { return !inner; }
  // Starts the inner routine under the awaiting routine's owner; goes straight on when it ends
  // without waiting.
  template <class P>
  bool await_suspend(std::coroutine_handle<P> h) {
    auto& outer = detail::StateOf(h);
    Routines::Start(inner, outer.hasOwner && outer.OwnerAlive() ? outer.owner : nullptr);
    if (inner->Finished()) return false;
    WaitRoutine(inner).await_suspend(h);
    outer.ownsAwaited = true;
    return true;
  }
  void await_resume() const noexcept {}
};
inline AwaitNewRoutine operator co_await(Routine&& r) {
  return AwaitNewRoutine{r.Release()};
}

template <class T>
struct AwaitTask {
  Task<T>& task;
  bool await_ready() {
    if (!task.State() || task.State()->Finished()) return true;
    task.Start();
    return task.Done();
  }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    WaitRoutine(task.State()).await_suspend(h);
  }
  T await_resume() { return task.Result(); }
};
template <class T>
AwaitTask<T> operator co_await(Task<T>& t) {
  return AwaitTask<T>{t};
}

template <class T>
void Task<T>::Start() {
  if (state_ && !state_->started && !state_->Finished()) Routines::Start(state_, nullptr);
}

// Completion from other code (an HTTP reply, a bridge message): a task that a callback finishes.
template <class T>
class TaskSource {
 public:
  // No coroutine behind it: GCC 12 makes a lambda inside a coroutine capture the caller's
  // argument rather than the frame's copy of the parameter (a use after free once the caller
  // returns), so the task is a bare routine state that SetResult marks done.
  TaskSource()
      : state_(std::make_shared<RoutineState>()), result_(std::make_shared<std::optional<T>>()) {
    state_->started = true;
  }
  Task<T> GetTask() const { return Task<T>(state_, result_); }
  void SetResult(T value) {
    if (!state_->done) {
      *result_ = std::move(value);
      state_->done = true;
    }
  }
  bool IsSet() const { return state_->done; }

 private:
  RoutineHandle state_;
  std::shared_ptr<std::optional<T>> result_;
};

}  // namespace Engine
