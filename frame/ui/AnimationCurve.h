#pragma once
#include <vector>

#include "engine/reflect/FieldVisitor.h"

namespace Lumora {

// A designer curve of the framework: key frames with incoming and outgoing slopes, cubic Hermite
// between keys, holding the first and last value outside them. Text form:
//   {"keys": [{"time": 0, "value": 0, "inTangent": 1, "outTangent": 1}, ...]}
// Keys may come in any order; they are sorted when evaluated.
struct AnimationCurve {
  struct Key {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    ZEL_RECORD(Key, time, value, inTangent, outTangent)
  };
  std::vector<Key> keys;

  // 0 for a curve without keys.
  float Evaluate(float x) const;
  bool Empty() const { return keys.empty(); }

  // The straight line through (t0, v0) and (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);

  ZEL_RECORD(AnimationCurve, keys)
};

}  // namespace Lumora
