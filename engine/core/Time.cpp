/*
 * Turns clock readings into the frame, game and physics times that components read. Reset picks
 * the clock and its baseline, then BeginFrame measures the time since the last reading, caps it
 * and adds it to the totals. Between BeginPhysicsStep and EndPhysicsStep, DeltaTime and
 * TimeSinceStart answer with the fixed step and the physics time instead.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace Engine {

namespace {
int64_t SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
VirtualClock defaultClock;
}  // namespace

RealClock::RealClock() : startNs_(SteadyNs()) {}
double RealClock::Now() { return (SteadyNs() - startNs_) * 1e-9; }

Clock* Time::clock_ = &defaultClock;
double Time::lastReal_ = 0;
float Time::deltaTime_ = 0;
float Time::unscaledDeltaTime_ = 0;
float Time::fixedDeltaTime_ = 0.02f;
float Time::maximumDeltaTime_ = 1.0f / 3.0f;
double Time::time_ = 0;
double Time::unscaledTime_ = 0;
double Time::fixedTime_ = 0;
float Time::timeScale_ = 1;
int64_t Time::frameCount_ = 0;
bool Time::inPhysicsStep_ = false;

float Time::DeltaTime() { return inPhysicsStep_ ? fixedDeltaTime_ * 1.0f : deltaTime_; }
float Time::UnscaledDeltaTime() { return unscaledDeltaTime_; }
double Time::TimeSinceStart() { return inPhysicsStep_ ? fixedTime_ : time_; }
double Time::RealtimeSinceStartup() { return clock_->Now(); }

void Time::SetTimeScale(float scale) {
  // NaN, infinity and negative scales all stop time; large finite ones are held to 100.
  if (!std::isfinite(scale) || scale < 0) scale = 0;
  timeScale_ = std::min(scale, 100.0f);
}

void Time::Reset(Clock* clock) {
  clock_ = clock ? clock : &defaultClock;
  lastReal_ = clock_->Now();
  deltaTime_ = unscaledDeltaTime_ = 0;
  time_ = unscaledTime_ = fixedTime_ = 0;
  timeScale_ = 1;
  frameCount_ = 0;
  inPhysicsStep_ = false;
  fixedDeltaTime_ = 0.02f;
}

Time::Snapshot Time::Save() {
  return {lastReal_, time_, unscaledTime_, fixedTime_, deltaTime_, unscaledDeltaTime_, timeScale_};
}

void Time::Restore(const Snapshot& s) {
  lastReal_ = s.lastReal;
  time_ = s.time;
  unscaledTime_ = s.unscaledTime;
  fixedTime_ = s.fixedTime;
  deltaTime_ = s.deltaTime;
  unscaledDeltaTime_ = s.unscaledDeltaTime;
  SetTimeScale(s.timeScale);
}

void Time::BeginFrame() {
  // The clock steps before it is read, so a virtual clock's step counts in this same frame.
  clock_->OnFrame();
  double now = clock_->Now();
  // A clock that moved backwards counts as no time passing.
  double raw = std::max(0.0, now - lastReal_);
  // The full reading is kept, so time above the cap is dropped and not caught up: with the default
  // cap, a 2 s stall advances the game by 1/3 s.
  lastReal_ = now;
  float capped = static_cast<float>(std::min<double>(raw, maximumDeltaTime_));
  unscaledDeltaTime_ = capped;
  deltaTime_ = capped * timeScale_;
  unscaledTime_ += capped;
  time_ += deltaTime_;
  ++frameCount_;
}

void Time::BeginPhysicsStep() {
  inPhysicsStep_ = true;
  // Advanced before the step's work, so at the default 0.02 the first step after Reset reads 0.02,
  // not 0.
  fixedTime_ += fixedDeltaTime_;
}

void Time::EndPhysicsStep() { inPhysicsStep_ = false; }

}  // namespace Engine
