#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace Lumora {

// The device's local wall clock, for what must follow the calendar (persistent countdowns,
// notification times). Nothing else reads it: game time comes from Time. On the engine's virtual
// clock (tests, --fast runs) it is pinned at first use to the wall time and then advances with
// the engine's clock; tests pin it to a moment of their choice.
class DeviceClock {
 public:
  struct DateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int utcOffsetSeconds = 0;
    std::string ToString() const;  // "1970-01-01 00:00:00"
  };

  // Seconds since 1970-01-01 00:00 UTC.
  static int64_t UnixSeconds();
  // The device's offset from UTC at that moment, in seconds.
  static int32_t UtcOffsetSeconds(int64_t unixSeconds);
  static DateTime ToLocal(int64_t unixSeconds);
  static DateTime Now() { return ToLocal(UnixSeconds()); }

  // From now on the clock reads unixSeconds and then advances with the engine's clock; none
  // goes back to the device's clock (pinned again at once on a virtual engine clock).
  static void Pin(std::optional<int64_t> unixSeconds);
  // Moves a pinned clock (a clock put forward or back).
  static void Shift(int64_t seconds);
};

}  // namespace Lumora
