/*
 * Drives coroutines that pause on timed waits. A routine runs at once in Start up to its first
 * wait, whose awaitable calls Park to put it on the list for the physics step, the frame or the
 * end of the frame. The matching Resume call passes over that list, resumes the routines whose
 * condition holds and keeps the others. The lists have no lock, so all of this belongs on one
 * thread.
 */
#include "engine/core/Routine.h"

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Engine {

namespace {
struct Buckets {
  std::vector<RoutineHandle> physics;
  std::vector<RoutineHandle> frame;
  std::vector<RoutineHandle> endOfFrame;
  // Routines started with no owner and not parked anywhere yet are kept alive here.
};
Buckets& B() {
  static Buckets b;
  return b;
}

bool Ready(const RoutineState& r) {
  switch (r.wait) {
    case WaitKind::NextFrame:
      return Time::FrameCount() > r.frame;
    case WaitKind::GameSeconds:
      // Uses the same clock as NowForWait: a 2 second wait begun at frame time 10 sets until to
      // 12, and the first pass at 12 or later resumes the routine.
      return Time::FrameTime() >= r.until;
    case WaitKind::RealSeconds:
      return Time::RealtimeSinceStartup() >= r.until;
    case WaitKind::Until:
      return r.predicate && r.predicate();
    case WaitKind::Done:
      return !r.awaited || r.awaited->Finished();
    case WaitKind::PhysicsStep:
    case WaitKind::EndOfFrame:
    case WaitKind::None:
      return true;
  }
  return true;
}

}  // namespace

void Routines::Forget(const RoutineHandle& r) {
  // The token is checked before the owner pointer is used, since the routine may have deleted its
  // owner while running.
  if (r->hasOwner && r->OwnerAlive() && r->owner) r->owner->ForgetRoutine(r.get());
}

void Routines::Pass(std::vector<RoutineHandle>& bucket) {
  if (bucket.empty()) return;
  std::vector<RoutineHandle> current;
  // Emptied before the walk, because a resumed routine may park in this same bucket and upset the
  // iteration.
  current.swap(bucket);
  std::vector<RoutineHandle> kept;
  kept.reserve(current.size());
  for (auto& r : current) {
    if (r->Finished()) continue;
    if (!r->OwnerAlive()) {
      r->Cancel();
      continue;
    }
    bool ready = false;
    try {
      ready = Ready(*r);
    } catch (const std::exception& e) {
      Log::Error(std::string("A routine's wait condition failed: ") + e.what());
      r->Cancel();
      Forget(r);
      continue;
    }
    if (!ready) {
      kept.push_back(std::move(r));
      continue;
    }
    // Cleared before Resume, not after, as the routine may park again inside it and set these for
    // its next wait.
    r->parked = false;
    r->predicate = nullptr;
    r->awaited.reset();
    r->ownsAwaited = false;
    r->Resume();
    if (r->Finished()) Forget(r);
  }
  // Routines parked during this pass wait for the next one, after the ones still waiting.
  kept.insert(kept.end(), std::make_move_iterator(bucket.begin()),
              std::make_move_iterator(bucket.end()));
  bucket.swap(kept);
}

double NowForWait(WaitKind kind) {
  switch (kind) {
    case WaitKind::GameSeconds:
      return Time::FrameTime();
    case WaitKind::RealSeconds:
      return Time::RealtimeSinceStartup();
    case WaitKind::NextFrame:
      return static_cast<double>(Time::FrameCount());
    default:
      return 0;
  }
}

RoutineState::~RoutineState() {
  if (handle) handle.destroy();
}

void RoutineState::Resume() {
  if (Finished() || !handle || handle.done()) return;
  // While this is set, a Cancel from the routine's own code only marks it; the frame is destroyed
  // below, once control is back here.
  running = true;
  handle.resume();
  running = false;
  // The error ends here as a log line; a routine awaiting this one only sees it finished.
  if (error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      Log::Error(std::string("A routine failed: ") + e.what());
    } catch (...) {
      Log::Error("A routine failed with an unknown error");
    }
    error = nullptr;
    done = true;
  }
  // A finished frame holds its promise, which holds this state: free it now or the two keep
  // each other alive. Callers hold their own reference to the state while resuming it.
  if ((cancelled || done) && handle) {
    auto h = handle;
    handle = nullptr;
    h.destroy();
  }
}

void RoutineState::Cancel() {
  if (Finished()) return;
  cancelled = true;
  predicate = nullptr;
  // An awaited routine that this one did not start may have other waiters, so it runs on.
  if (ownsAwaited && awaited) awaited->Cancel();
  ownsAwaited = false;
  awaited.reset();
  if (!running && handle) {
    handle.destroy();
    handle = nullptr;
  }
}

void PromiseBase::unhandled_exception() {
  state->error = std::current_exception();
}

void Routines::Park(const RoutineHandle& r) {
  r->parked = true;
  switch (r->wait) {
    case WaitKind::PhysicsStep:
      B().physics.push_back(r);
      break;
    case WaitKind::EndOfFrame:
      B().endOfFrame.push_back(r);
      break;
    default:
      B().frame.push_back(r);
      break;
  }
}

RoutineHandle Routines::Start(RoutineHandle r, Component* owner) {
  if (!r || r->started) return r;
  r->started = true;
  if (owner) {
    r->owner = owner;
    r->hasOwner = true;
    r->ownerToken = owner->LifeToken();
    // Listed with its owner so that disabling the owner also ends routines it awaits.
    owner->routines_.push_back(r);
  }
  // A routine that never waits is already finished on return and leaves its owner's list again.
  r->Resume();
  if (r->Finished()) Forget(r);
  return r;
}

void Routines::ResumePhysicsStep() {
  Pass(B().physics);
}
void Routines::ResumeFrame() {
  Pass(B().frame);
}
void Routines::ResumeEndOfFrame() {
  Pass(B().endOfFrame);
}

void Routines::Clear() {
  auto drop = [](std::vector<RoutineHandle>& v) {
    std::vector<RoutineHandle> tmp;
    tmp.swap(v);
    for (auto& r : tmp) r->Cancel();
  };
  drop(B().physics);
  drop(B().frame);
  drop(B().endOfFrame);
}

size_t Routines::Count() {
  // A cancelled routine still counts until the next pass over its list drops it.
  return B().physics.size() + B().frame.size() + B().endOfFrame.size();
}

}  // namespace Engine
