/*
 * Keeps countdowns as a start moment plus a length in one static list, so time spent away from the
 * game counts too. A hidden object that survives scene loads fills the list from storage when it
 * is created and saves it on pause and quit; Set saves at once. GetRemainSeconds finds or creates
 * the entry and leaves the arithmetic to RemainOf. Init belongs before other use, because Load
 * replaces the whole list.
 */
#include "frame/OnlineTimer.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/ProcessReset.h"
#include "engine/core/SceneObject.h"
#include "frame/StorageEx.h"

namespace Lumora::Online {

Engine::Ref<Timer> Timer::instance;
std::vector<Timer::TimeData> Timer::data;

void InitializeTimer() {
  Timer::Init();
}

void Timer::Init() {
  if (instance) return;
  Engine::SceneObject* o = Engine::SceneObject::Create("Timer");
  o->SetHidden(true);
  o->SetKeepAcrossLoads(true);
  o->AddComponent<Timer>();
}

void Timer::OnCreate() {
  instance = this;
  Load();
}

void Timer::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

int64_t Timer::CurrentSeconds() {
  int64_t unix = DeviceClock::UnixSeconds();
  // At Unix second 0 with an offset of +3600 this gives 62135600400.
  return unix + DeviceClock::UtcOffsetSeconds(unix) + kUnixEpochSeconds;
}

void Timer::Set(int timerId, float duration, int64_t startTime) {
  auto it =
      std::find_if(data.begin(), data.end(), [&](const TimeData& t) { return t.id == timerId; });
  if (it == data.end()) {
    data.push_back(TimeData{timerId, 0, 0});
    it = data.end() - 1;
  }
  it->duration = duration;
  it->startTime = startTime == 0 ? CurrentSeconds() : startTime;
  Save();
}

// The duration argument counts only when the timer is new; an existing one keeps its stored
// length.
int Timer::GetRemainSeconds(int timerId, float duration) {
  auto it =
      std::find_if(data.begin(), data.end(), [&](const TimeData& t) { return t.id == timerId; });
  if (it == data.end()) {
    Set(timerId, duration, 0);
    it = std::find_if(data.begin(), data.end(), [&](const TimeData& t) { return t.id == timerId; });
  }
  return RemainOf(it->startTime, it->duration, CurrentSeconds());
}

int Timer::RemainOf(int64_t startTime, float duration, int64_t now) {
  // A stored start may be anything (an edited or damaged file): the difference must not
  // overflow and the result must fit an int, else the conversion is undefined.
  int64_t since = 0;
  if (__builtin_sub_overflow(startTime, now, &since))
    since = startTime < now ? INT64_MIN : INT64_MAX;
  // Start 1000, duration 60 and now 1030 give 60 - 30 = 30. The integer subtraction comes first
  // because a float near 6.4e10 moves in steps of 4096 seconds. floor turns 0.5 left into 0 and
  // -0.5 into -1.
  const float left = std::floor(duration + static_cast<float>(since));
  if (std::isnan(left)) return 0;  // no sensible countdown: treat it as elapsed
  if (left <= static_cast<float>(INT_MIN)) return INT_MIN;
  // INT_MAX becomes 2147483648 as a float, so >= also stops the first value the cast cannot hold.
  if (left >= static_cast<float>(INT_MAX)) return INT_MAX;
  return static_cast<int>(left);
}

bool Timer::Exist(int timerId) {
  return std::any_of(data.begin(), data.end(), [&](const TimeData& t) { return t.id == timerId; });
}

void Timer::Remove(int timerId) {
  data.erase(
      std::remove_if(data.begin(), data.end(), [&](const TimeData& t) { return t.id == timerId; }),
      data.end());
}

void Timer::Save() {
  StorageEx::SetObject<std::vector<TimeData>>(kStorageKey, data);
}

void Timer::Load() {
  data = StorageEx::GetObject<std::vector<TimeData>>(kStorageKey, data);
}

namespace {
// No timer running.
void ResetOnlineTimers() {
  // Clears memory only; the next OnCreate reads the stored list again.
  Timer::data.clear();
}
const Engine::ResetHook resetHook(Engine::ProcessReset::Layer::Frame,
                                  Engine::ProcessReset::Depth::Process, "online-timers",
                                  ResetOnlineTimers);
}  // namespace

}  // namespace Lumora::Online
