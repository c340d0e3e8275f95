#pragma once
#include <string>

namespace Lumora {

class Utils {
 public:
  // Clock text of a number of seconds: "mm:ss" below an hour, "hh:mm:ss" from an hour on, the
  // seconds with 0 to 3 decimals ("01:15.5" for 75.5 with one decimal).
  static std::string TimeToString(float time, int decimals);

  // Three marks (game, unscaled and real time) to measure from.
  struct StopWatch {
    float counter = 0;
    float unscaledCounter = 0;
    float realtimeCounter = 0;

    // Marks at the current clocks plus delay.
    static StopWatch Create(float delay = 0);
    StopWatch& Reset(float delay = 0);
    // Seconds since each mark; negative until the delay has passed.
    float Timer() const;
    float UnscaledTimer() const;
    float RealtimeTimer() const;
  };
};

}  // namespace Lumora
