#pragma once
#include <cstdint>

namespace Engine {

// Where time comes from: the wall clock for players, or a virtual clock for tests and --fast runs
// where every frame advances exactly one sixtieth of a second.
class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since the clock started.
  virtual double Now() = 0;
  // Called once per frame before time advances; the virtual clock steps here.
  virtual void OnFrame() {}
  virtual bool IsVirtual() const { return false; }
};

class RealClock : public Clock {
 public:
  RealClock();
  double Now() override;

 private:
  int64_t startNs_;
};

class VirtualClock : public Clock {
 public:
  explicit VirtualClock(double frameSeconds = 1.0 / 60.0) : step_(frameSeconds) {}
  double Now() override { return now_; }
  void OnFrame() override { now_ += step_; }
  bool IsVirtual() const override { return true; }
  void Advance(double seconds) { now_ += seconds; }

 private:
  double step_;
  double now_ = 0;
};

// Game time as every component reads it. Game logic never reads the wall clock.
class Time {
 public:
  // Scaled frame time; inside a physics step it is the fixed step.
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float FixedDeltaTime() { return fixedDeltaTime_; }
  static void SetFixedDeltaTime(float s) { fixedDeltaTime_ = s; }
  // Game seconds since start (scaled); inside a physics step, the physics time.
  static double TimeSinceStart();
  static double UnscaledTime() { return unscaledTime_; }
  // Game seconds of the current frame, also inside a physics step.
  static double FrameTime() { return time_; }
  static double FixedTime() { return fixedTime_; }
  // Seconds of the clock since start-up, whatever the time scale.
  static double RealtimeSinceStartup();
  static float TimeScale() { return timeScale_; }
  static void SetTimeScale(float scale);
  static int64_t FrameCount() { return frameCount_; }
  static float MaximumDeltaTime() { return maximumDeltaTime_; }
  static void SetMaximumDeltaTime(float s) { maximumDeltaTime_ = s; }
  static bool InPhysicsStep() { return inPhysicsStep_; }

  // What time carries from frame to frame, for a recorded race to go on from exactly where it
  // was recorded (the frame count is the run's own and stays).
  struct Snapshot {
    double lastReal = 0;
    double time = 0;
    double unscaledTime = 0;
    double fixedTime = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    bool operator==(const Snapshot&) const = default;
  };
  static Snapshot Save();
  static void Restore(const Snapshot& s);

  // Driven by the engine loop.
  static void Reset(Clock* clock);
  static void BeginFrame();
  static void BeginPhysicsStep();
  static void EndPhysicsStep();
  static Clock* GetClock() { return clock_; }

 private:
  friend class EngineLoop;
  static Clock* clock_;
  static double lastReal_;
  static float deltaTime_;
  static float unscaledDeltaTime_;
  static float fixedDeltaTime_;
  static float maximumDeltaTime_;
  static double time_;
  static double unscaledTime_;
  static double fixedTime_;
  static float timeScale_;
  static int64_t frameCount_;
  static bool inPhysicsStep_;
};

}  // namespace Engine
