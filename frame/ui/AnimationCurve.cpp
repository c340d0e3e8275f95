/*
 * Evaluates a keyed curve by finding the two keys around x and blending their values and slopes
 * with cubic Hermite weights. Unsorted keys are sorted in a local copy, so evaluation leaves the
 * curve itself unchanged.
 */
#include "frame/ui/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace Lumora {

namespace {
bool ByTime(const AnimationCurve::Key& a, const AnimationCurve::Key& b) {
  return a.time < b.time;
}
}  // namespace

float AnimationCurve::Evaluate(float x) const {
  if (keys.empty()) return 0;
  if (std::isnan(x)) return keys.front().value;
  const Key* sorted = keys.data();
  std::vector<Key> copy;
  if (!std::is_sorted(keys.begin(), keys.end(), ByTime)) {
    copy = keys;
    // A stable sort keeps keys that share a time in their listed order.
    std::stable_sort(copy.begin(), copy.end(), ByTime);
    sorted = copy.data();
  }
  const size_t n = keys.size();
  if (x <= sorted[0].time) return sorted[0].value;
  if (x >= sorted[n - 1].time) return sorted[n - 1].value;
  size_t i = 0;
  while (i + 1 < n && sorted[i + 1].time <= x) ++i;
  const Key& a = sorted[i];
  const Key& b = sorted[i + 1];
  const float dt = b.time - a.time;
  if (dt <= 0) return b.value;
  const float t = (x - a.time) / dt;
  const float t2 = t * t;
  const float t3 = t2 * t;
  const float h00 = 2 * t3 - 3 * t2 + 1;
  const float h10 = t3 - 2 * t2 + t;
  const float h01 = -2 * t3 + 3 * t2;
  const float h11 = t3 - t2;
  // Slopes are per unit of x, so dt scales them to the segment. Linear(0, 0, 2, 4) at x = 1 gives
  // 0 + 0.5 + 2 - 0.5 = 2.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
  AnimationCurve c;
  c.keys = {{t0, v0, slope, slope}, {t1, v1, slope, slope}};
  return c;
}

}  // namespace Lumora
