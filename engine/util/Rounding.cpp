/*
 * Rounds from the floor and the remaining fraction, so no rounding mode is consulted; ToEvenInt
 * adds the int limits.
 */
#include "engine/util/Rounding.h"

#include <cmath>
#include <limits>

namespace Engine {

double Rounding::ToEven(double value) {
  if (!std::isfinite(value)) return value;
  const double lower = std::floor(value);
  const double diff = value - lower;
  if (diff < 0.5) return lower;
  if (diff > 0.5) return lower + 1;
  // A tie: 3.5 has lower 3, odd, so 4; -2.5 has lower -3, so -2.
  return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

int Rounding::ToEvenInt(double value) {
  if (std::isnan(value)) return 0;
  const double r = ToEven(value);
  // Infinities pass through ToEven unchanged and are clamped here.
  if (r <= static_cast<double>(std::numeric_limits<int>::min()))
    return std::numeric_limits<int>::min();
  if (r >= static_cast<double>(std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::max();
  return static_cast<int>(r);
}

}  // namespace Engine
