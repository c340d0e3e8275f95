#pragma once
#include <functional>
#include <string>

#include "game/race/RaceResult.h"

namespace Zel {

// Where every finished race of a run is reported, by whichever path ran it: one JSON line on
// standard output, flushed at once (a run killed right after still shows it), and counted for
// the run's exit code.
class RaceReporter {
 public:
  static void Report(const RaceResult& result);
  // Races reported since the last Reset.
  static int Reported();
  // Told every reported line (the replay keeps or compares it); set by the application.
  static inline std::function<void(const std::string& line)> onReported;
  // Forgets the count and the listener.
  static void Reset();
};

}  // namespace Zel
