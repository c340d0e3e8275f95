/*
 * Words an expired limit for the exit line: 2 races give " within 1800 game seconds".
 */
#include "game/race/RaceWatchdog.h"

namespace Zel {

std::string RaceWatchdog::Within(double gameSeconds) const {
  if (!Expired(gameSeconds)) return {};
  return " within " + std::to_string(static_cast<int>(LimitSeconds())) + " game seconds";
}

}  // namespace Zel
