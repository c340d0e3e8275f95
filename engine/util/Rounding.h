#pragma once
#include <cstdint>

namespace Engine {

// Rounding to the nearest whole number with halves going to the even neighbour (2.5 -> 2,
// 3.5 -> 4, -2.5 -> -2), independent of the floating-point rounding mode.
class Rounding {
 public:
  static double ToEven(double value);
  // Clamped to the int range; NaN gives 0.
  static int ToEvenInt(double value);
};

}  // namespace Engine
