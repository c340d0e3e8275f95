#include "frame/OnlineTimer.h"

#include <algorithm>
#include <cmath>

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

int Timer::GetRemainSeconds(int timerId, float duration) {
  auto it =
      std::find_if(data.begin(), data.end(), [&](const TimeData& t) { return t.id == timerId; });
  if (it == data.end()) {
    Set(timerId, duration, 0);
    it = std::find_if(data.begin(), data.end(), [&](const TimeData& t) { return t.id == timerId; });
  }
  float left = it->duration + static_cast<float>(it->startTime - CurrentSeconds());
  return static_cast<int>(std::floor(left));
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

}  // namespace Lumora::Online
