#include "engine/util/Random.h"

#include <sstream>

#include "engine/core/RunOptions.h"

namespace Engine {

uint64_t Random::Below(uint64_t bound) {
  if (bound == 0) return 0;
  // Rejection keeps the draw uniform: drop the top slice that does not fill a whole bound.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
  uint64_t x;
  do x = engine_();
  while (x >= limit);
  return x % bound;
}

int Random::Int(int a, int b) {
  if (b <= a) return a;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(Below(span)));
}

float Random::Value() {
  // 24 bits fill a float's mantissa; dividing by 2^24 - 1 makes both 0 and 1 reachable.
  constexpr uint64_t kMax = (1u << 24) - 1;
  return static_cast<float>(static_cast<double>(engine_() >> 40) / static_cast<double>(kMax));
}

float Random::Float(float a, float b) {
  const double t = Value();
  const double v = a + (static_cast<double>(b) - a) * t;
  // Guard the ends against rounding past them.
  const float lo = a < b ? a : b, hi = a < b ? b : a;
  float f = static_cast<float>(v);
  return f < lo ? lo : (f > hi ? hi : f);
}

Random& Random::Global() {
  static Random global(RunOptions::Current().seed);
  return global;
}

std::string Random::State() const {
  std::ostringstream out;
  out << engine_;
  return out.str();
}

bool Random::SetState(const std::string& text) {
  std::istringstream in(text);
  std::mt19937_64 e;
  in >> e;
  if (in.fail()) return false;
  in >> std::ws;
  if (!in.eof()) return false;
  engine_ = e;
  return true;
}

}  // namespace Engine
