#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/Time.h"

namespace Engine {

// A part of the engine that takes a slot in the frame (input, physics, drawing, HTTP polling).
class Subsystem {
 public:
  virtual ~Subsystem() = default;
  virtual void OnBeginFrame() {}             // 1. read input, poll outside sources
  virtual void OnPhysicsStep(float dt) {}    // 2. the world step, after the components' steps
  virtual void OnAfterPhysicsStep() {}       // 2. trigger and collision calls
  virtual void OnDraw() {}                   // 5. draw
  virtual void OnEndFrame() {}               // 5. after destruction (present, pacing)
  virtual void OnPause(bool paused) {}
  virtual void OnQuit() {}
};

// The main loop. One frame, in this order (the game's rules depend on it):
//   1. subsystems read input; time advances (frame time capped, scaled by the time scale)
//   2. while physics time is owed, at most kMaxPhysicsSteps times: before-first-frame calls of new
//      components, their before-physics-step calls (the runners act on the presses their drivers
//      gave since the last step), their physics-step calls, the world step, trigger and collision
//      calls, then routines waiting for the physics step
//   3. creation-pending before-first-frame calls of new components
//   4. per-frame calls, then routines waiting on frames, seconds or conditions, then work posted
//      to the main loop (asynchronous results from other threads), then late per-frame calls
//   5. draw; routines waiting for the end of the frame; destruction of what was marked; end-of-
//      frame work (scene loads)
class EngineLoop {
 public:
  static constexpr int kMaxPhysicsSteps = 5;
  static EngineLoop& Get();

  // Fresh start: clears the world and routines, and sets the clock (none: a virtual clock).
  void Reset(std::unique_ptr<Clock> clock = nullptr);
  void AddSubsystem(Subsystem* s);
  void RemoveSubsystem(Subsystem* s);

  void RunFrame();
  // Runs frames until the predicate holds or maxFrames ran; true when it held.
  bool RunUntil(const std::function<bool()>& done, int maxFrames);
  void RunFrames(int n);

  // Thread-safe: fn runs on the main loop in phase 4 of a coming frame.
  void Post(std::function<void()> fn);

  void Pause(bool paused);
  bool Paused() const { return paused_; }
  // Raises the quit calls once, then asks the loop's owner to stop.
  void Quit();
  bool QuitRequested() const { return quitRequested_; }

  int TargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  Clock& GetClock() { return *clock_; }
  int PhysicsStepsLastFrame() const { return stepsLastFrame_; }
  // Game time not yet stepped by physics (a recorded race goes on from the same remainder).
  double PhysicsOwed() const { return physicsOwed_; }
  void SetPhysicsOwed(double seconds) { physicsOwed_ = seconds; }

 private:
  void DrainPosted();

  std::unique_ptr<Clock> clock_;
  std::vector<Subsystem*> subsystems_;
  std::mutex postedMutex_;
  std::vector<std::function<void()>> posted_;
  double physicsOwed_ = 0;
  int stepsLastFrame_ = 0;
  int targetFrameRate_ = 60;
  bool paused_ = false;
  bool quitRaised_ = false;
  bool quitRequested_ = false;
};

}  // namespace Engine
