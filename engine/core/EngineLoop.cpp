/*
 * Drives the frame: subsystems, world, routines and posted work each run in a fixed phase of
 * RunFrame. Physics runs in fixed steps paid from physicsOwed_, which carries the remainder into
 * the next frame. Other threads hand work in through Post, whose queue is the one member guarded
 * by a mutex.
 */
#include "engine/core/EngineLoop.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"

namespace Engine {

EngineLoop& EngineLoop::Get() {
  // Never destroyed: services held by other statics (the phone stand-ins) leave the loop from
  // their own destructors at exit, in an order the loop cannot know.
  static EngineLoop* loop = new EngineLoop;
  return *loop;
}

// Subsystems and the target frame rate survive a reset. The posted queue is emptied after the
// world is cleared, so work posted during that teardown is dropped too.
void EngineLoop::Reset(std::unique_ptr<Clock> clock) {
  World::Get().Clear();
  Routines::Clear();
  clock_ = clock ? std::move(clock) : std::make_unique<VirtualClock>();
  Time::Reset(clock_.get());
  {
    std::lock_guard<std::mutex> lock(postedMutex_);
    posted_.clear();
  }
  physicsOwed_ = 0;
  stepsLastFrame_ = 0;
  paused_ = false;
  quitRaised_ = false;
  quitRequested_ = false;
}

void EngineLoop::AddSubsystem(Subsystem* s) {
  if (std::find(subsystems_.begin(), subsystems_.end(), s) == subsystems_.end())
    subsystems_.push_back(s);
}

void EngineLoop::RemoveSubsystem(Subsystem* s) {
  subsystems_.erase(std::remove(subsystems_.begin(), subsystems_.end(), s), subsystems_.end());
}

void EngineLoop::RunFrame() {
  // Without an earlier Reset the first frame does one itself, and that clears the world; call
  // Reset before building a scene.
  if (!clock_) Reset();
  World& world = World::Get();
  // A copy, so a subsystem that adds or removes one during the frame doesn't disturb these loops;
  // the change counts from the next frame.
  auto subs = subsystems_;

  // 1.
  for (Subsystem* s : subs) s->OnBeginFrame();
  Time::BeginFrame();

  // 2.
  const double step = Time::FixedDeltaTime();
  physicsOwed_ += Time::DeltaTime();
  int steps = 0;
  // The small tolerance keeps rounding in the sum from delaying a step that is due. With a step of
  // 0.02 and 0.05 owed, two steps run and 0.01 stays. With 0.15 owed, five steps leave 0.05, which
  // is more than a step and is dropped below.
  while (physicsOwed_ >= step - 1e-9 && steps < kMaxPhysicsSteps) {
    // Repeated for each step, so components created during one step get their start call before
    // the next.
    world.RunStarts();
    Time::BeginPhysicsStep();
    world.RunBeforePhysicsStep();
    world.RunPhysicsStep();
    for (Subsystem* s : subs) s->OnPhysicsStep(static_cast<float>(step));
    for (Subsystem* s : subs) s->OnAfterPhysicsStep();
    Routines::ResumePhysicsStep();
    Time::EndPhysicsStep();
    physicsOwed_ -= step;
    ++steps;
  }
  // A long stall is not caught up beyond the cap: the owed time is dropped.
  if (steps == kMaxPhysicsSteps && physicsOwed_ > step) physicsOwed_ = 0;
  stepsLastFrame_ = steps;

  // 3.
  world.RunStarts();

  // 4.
  world.RunFrame();
  Routines::ResumeFrame();
  DrainPosted();
  world.RunLateFrame();

  // 5.
  for (Subsystem* s : subs) s->OnDraw();
  Routines::ResumeEndOfFrame();
  world.FlushDestroyed();
  world.RunEndOfFrameWork();
  for (Subsystem* s : subs) s->OnEndFrame();
}

// The predicate is tested before each frame and once after the last, so with maxFrames 0 it is
// still evaluated once.
bool EngineLoop::RunUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    RunFrame();
  }
  return done();
}

void EngineLoop::RunFrames(int n) {
  for (int i = 0; i < n; ++i) RunFrame();
}

void EngineLoop::Post(std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(postedMutex_);
  posted_.push_back(std::move(fn));
}

void EngineLoop::DrainPosted() {
  std::vector<std::function<void()>> work;
  {
    std::lock_guard<std::mutex> lock(postedMutex_);
    // Swapping under the lock lets the work run unlocked: a function may call Post itself without
    // deadlock, and what it posts waits for the next drain.
    work.swap(posted_);
  }
  for (auto& f : work) {
    try {
      f();
    } catch (const std::exception& e) {
      Log::Error(std::string("Work posted to the main loop failed: ") + e.what());
    }
  }
}

void EngineLoop::Pause(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  for (Subsystem* s : subsystems_) s->OnPause(paused);
  World::Get().RaisePause(paused);
}

void EngineLoop::Quit() {
  if (!quitRaised_) {
    // Set before the calls go out, so a quit handler that calls Quit again doesn't raise them a
    // second time.
    quitRaised_ = true;
    World::Get().RaiseQuit();
    for (Subsystem* s : subsystems_) s->OnQuit();
  }
  quitRequested_ = true;
}

}  // namespace Engine
