/*
 * Formats seconds as clock text and measures elapsed time against three engine clocks.
 */
#include "frame/Utils.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Time.h"

namespace Lumora {

std::string Utils::TimeToString(float time, int decimals) {
  const int whole = static_cast<int>(time);  // truncated towards zero
  const int hours = whole / 3600;
  const int minutes = (whole % 3600) / 60;
  const double seconds = std::fmod(static_cast<double>(time), 60.0);
  // A count outside 1 to 3 falls back to whole seconds. The width below counts the point and the
  // decimals, so 5.5 with one decimal is padded to four characters, "05.5".
  const int shown = (decimals >= 1 && decimals <= 3) ? decimals : 0;
  // "00.000" style: two integer digits at least, rounded to the shown decimals.
  std::string secs = fmt::format("{:0{}.{}f}", seconds, shown ? 3 + shown : 2, shown);
  // 3725 seconds make 1 hour, 2 minutes and 5 seconds: "01:02:05".
  if (whole < 3600) return fmt::format("{:02}:{}", minutes, secs);
  return fmt::format("{:02}:{:02}:{}", hours, minutes, secs);
}

Utils::StopWatch Utils::StopWatch::Create(float delay) {
  StopWatch w;
  w.Reset(delay);
  return w;
}

Utils::StopWatch& Utils::StopWatch::Reset(float delay) {
  // The delay moves the marks into the future: after Reset(3) the timers start at -3 and reach 0
  // three seconds later on their own clock.
  counter = static_cast<float>(Engine::Time::TimeSinceStart()) + delay;
  unscaledCounter = static_cast<float>(Engine::Time::UnscaledTime()) + delay;
  realtimeCounter = static_cast<float>(Engine::Time::RealtimeSinceStartup()) + delay;
  return *this;
}

float Utils::StopWatch::Timer() const {
  return static_cast<float>(Engine::Time::TimeSinceStart()) - counter;
}
float Utils::StopWatch::UnscaledTimer() const {
  return static_cast<float>(Engine::Time::UnscaledTime()) - unscaledCounter;
}
float Utils::StopWatch::RealtimeTimer() const {
  return static_cast<float>(Engine::Time::RealtimeSinceStartup()) - realtimeCounter;
}

}  // namespace Lumora
