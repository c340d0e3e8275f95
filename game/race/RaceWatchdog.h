#pragma once
#include <string>

namespace Zel {

// Ends a run whose races do not finish (a runner stuck off the track, campaign screens that never
// let a race start), so a headless run cannot hang; the run's exit line then says so. Every race
// may take the same share of game time.
class RaceWatchdog {
 public:
  static constexpr double kSecondsPerRace = 900;

  // races 0: a run that asked for none, which the watchdog leaves alone.
  explicit RaceWatchdog(int races) : races_(races) {}

  double LimitSeconds() const { return kSecondsPerRace * races_; }
  bool Expired(double gameSeconds) const { return races_ > 0 && gameSeconds > LimitSeconds(); }
  // " within N game seconds" once expired, for the exit line; empty before.
  std::string Within(double gameSeconds) const;

 private:
  int races_;
};

}  // namespace Zel
