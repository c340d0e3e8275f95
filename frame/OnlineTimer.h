#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/FieldVisitor.h"
#include "frame/DeviceClock.h"

namespace Lumora::Online {

// Countdowns by integer id that survive restarts: each keeps its start moment on the device's
// local clock (whole seconds) and its length; the time left is always computed against the clock.
class Timer : public Engine::Component {
 public:
  struct TimeData {
    int id = 0;
    int64_t startTime = 0;
    float duration = 0;
    ZEL_RECORD(TimeData, id, startTime, duration)
  };
  static constexpr const char* kStorageKey = "Lumora.Online.Timer";
  // Seconds from 0001-01-01 00:00 to 1970-01-01 00:00.
  static constexpr int64_t kUnixEpochSeconds = 62135596800LL;

  static Engine::Ref<Timer> instance;
  static std::vector<TimeData> data;

  // Creates the hidden "Timer" service object when there is none.
  static void Init();
  // Local time in whole seconds since 00:00 of 1 January of year 1.
  static int64_t CurrentSeconds();
  static DeviceClock::DateTime CurrentTime() { return DeviceClock::Now(); }
  // (Re)starts a timer (now when startTime is 0) and saves.
  static void Set(int timerId, float duration, int64_t startTime = 0);
  // Whole seconds left, negative once elapsed; a missing timer is created with duration.
  static int GetRemainSeconds(int timerId, float duration);
  // floor(duration + (startTime - now)) in single precision, saturated to the int range; 0 when
  // the stored values give no number.
  static int RemainOf(int64_t startTime, float duration, int64_t now);
  static bool Exist(int timerId);
  // Removes the timer; the file keeps it until the next save.
  static void Remove(int timerId);
  static DeviceClock::DateTime UnixTimeToLocalTime(int64_t date) {
    return DeviceClock::ToLocal(date);
  }
  static void Save();
  static void Load();

  void OnCreate() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override { Save(); }
  void OnApplicationQuit() override { Save(); }
};

// The start-up hook: after the first scene has loaded.
void InitializeTimer();

}  // namespace Lumora::Online
