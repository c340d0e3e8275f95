#include "frame/ui/Gradient.h"

#include <algorithm>
#include <cmath>

namespace Lumora {

namespace {
// Keys of one channel set, evaluated on a sorted copy (designers list them in any order).
template <class Key, class Value, class Get>
Value Sample(std::vector<Key> keys, float t, Gradient::Mode mode, Value none, Get get) {
  if (keys.empty()) return none;
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Key& a, const Key& b) { return a.time < b.time; });
  if (t <= keys.front().time) return get(keys.front());
  if (t >= keys.back().time) return get(keys.back());
  size_t i = 0;
  while (i + 1 < keys.size() && keys[i + 1].time <= t) ++i;
  const Key& a = keys[i];
  const Key& b = keys[i + 1];
  // Fixed mode shows each key's value up to and including its time.
  if (mode == Gradient::Mode::Fixed) return t <= a.time ? get(a) : get(b);
  const float span = b.time - a.time;
  const float u = span > 0 ? (t - a.time) / span : 1.0f;
  return get(a) + (get(b) - get(a)) * u;
}
}  // namespace

glm::vec4 Gradient::Evaluate(float t) const {
  if (std::isnan(t)) t = 0;
  const glm::vec3 rgb =
      Sample(colorKeys, t, mode, glm::vec3(1), [](const ColorKey& k) { return k.color; });
  const float a = Sample(alphaKeys, t, mode, 1.0f, [](const AlphaKey& k) { return k.alpha; });
  return {rgb, a};
}

}  // namespace Lumora
