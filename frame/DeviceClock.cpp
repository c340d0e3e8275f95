/*
 * Gives calendar time either from the system clock or from a pinned moment that advances with the
 * engine's clock. UnixSeconds is the source for Shift and Now, and pins itself on a virtual engine
 * clock. The pinned state is one static record without a lock, and reading the time updates it.
 */
#include "frame/DeviceClock.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include <fmt/format.h>

#include "engine/core/ProcessReset.h"
#include "engine/core/Time.h"

namespace Lumora {

namespace {
// While on, unix is the calendar second that belongs to engine time realAt, and lastNow is the
// engine time of the latest reading.
struct Pinned {
  bool on = false;
  int64_t unix = 0;
  double realAt = 0;
  double lastNow = 0;
};
Pinned& P() {
  static Pinned p;
  return p;
}
}  // namespace

namespace {
int64_t SystemUnixSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}
}  // namespace

int64_t DeviceClock::UnixSeconds() {
  // On the virtual clock (--fast, tests) the calendar moves with game frames, not the wall.
  Engine::Clock* clock = Engine::Time::GetClock();
  if (!P().on && clock && clock->IsVirtual()) Pin(SystemUnixSeconds());
  if (P().on) {
    double now = Engine::Time::RealtimeSinceStartup();
    // A fresh engine clock starts again from zero: keep the calendar where it last was.
    if (now < P().lastNow) {
      // With unix 1000, realAt 5 and lastNow 12.3, a restart at 0.2 moves unix to 1007 and realAt
      // to 0.2, so the calendar does not jump back.
      P().unix += static_cast<int64_t>(std::floor(P().lastNow - P().realAt + 1e-6));
      P().realAt = now;
    }
    P().lastNow = now;
    // The small addend keeps summed frame times such as 2.9999999 from losing a whole second.
    return P().unix + static_cast<int64_t>(std::floor(now - P().realAt + 1e-6));
  }
  return SystemUnixSeconds();
}

int32_t DeviceClock::UtcOffsetSeconds(int64_t unixSeconds) {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  localtime_r(&t, &local);
  return static_cast<int32_t>(local.tm_gmtoff);
}

DeviceClock::DateTime DeviceClock::ToLocal(int64_t unixSeconds) {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  localtime_r(&t, &local);
  DateTime d;
  // std::tm counts years from 1900 and months from 0.
  d.year = local.tm_year + 1900;
  d.month = local.tm_mon + 1;
  d.day = local.tm_mday;
  d.hour = local.tm_hour;
  d.minute = local.tm_min;
  d.second = local.tm_sec;
  d.utcOffsetSeconds = static_cast<int>(local.tm_gmtoff);
  return d;
}

std::string DeviceClock::DateTime::ToString() const {
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", year, month, day, hour, minute, second);
}

void DeviceClock::Pin(std::optional<int64_t> unixSeconds) {
  P().on = unixSeconds.has_value();
  P().unix = unixSeconds.value_or(0);
  P().realAt = Engine::Time::RealtimeSinceStartup();
  // An older, larger lastNow would look like an engine restart at the next reading and add
  // seconds.
  P().lastNow = P().realAt;
}

void DeviceClock::Shift(int64_t seconds) {
  // Only a pinned clock has a base to move, so a running one is first pinned at its current
  // reading and follows the engine's clock from then on.
  if (!P().on) Pin(UnixSeconds());
  P().unix += seconds;
}

namespace {
// The device clock reads the system clock again.
void ResetDeviceClock() {
  DeviceClock::Pin(std::nullopt);
}
const Engine::ResetHook resetHook(Engine::ProcessReset::Layer::Frame,
                                  Engine::ProcessReset::Depth::Process, "device-clock",
                                  ResetDeviceClock);
}  // namespace

}  // namespace Lumora
