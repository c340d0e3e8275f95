/*
 * Evaluates a key-frame curve as cubic Hermite segments, holding the first and last values outside
 * the keys' range.
 */
#include "game/data/model/Curve.h"

#include <algorithm>
#include <cmath>

namespace Zel::Model {

float Curve::Evaluate(float x) const {
  if (keys.empty()) return 0;
  // NaN fails both range checks below, and with a single key the code would then read past the
  // end.
  if (std::isnan(x)) return keys.front().value;
  // Designers and downloads may list keys out of order; evaluate on a sorted view.
  const Key* sorted = keys.data();
  std::vector<Key> copy;
  if (!std::is_sorted(keys.begin(), keys.end(),
                      [](const Key& a, const Key& b) { return a.time < b.time; })) {
    copy = keys;
    std::stable_sort(copy.begin(), copy.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
    sorted = copy.data();
  }
  const size_t n = keys.size();
  if (x <= sorted[0].time) return sorted[0].value;
  if (x >= sorted[n - 1].time) return sorted[n - 1].value;
  // x now lies strictly between the first and last times, so sorted[i + 1] exists.
  size_t i = 0;
  while (i + 1 < n && sorted[i + 1].time <= x) ++i;
  const Key& a = sorted[i];
  const Key& b = sorted[i + 1];
  const float dt = b.time - a.time;
  if (dt <= 0) return b.value;
  const float t = (x - a.time) / dt;
  const float t2 = t * t;
  const float t3 = t2 * t;
  // With values 0 and 1, zero tangents and t = 0.25, h01 and so the result are about 0.156.
  const float h00 = 2 * t3 - 3 * t2 + 1;
  const float h10 = t3 - 2 * t2 + t;
  const float h01 = -2 * t3 + 3 * t2;
  const float h11 = t3 - t2;
  // Tangents are slopes per unit of time, so dt scales them to the segment.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace Zel::Model
