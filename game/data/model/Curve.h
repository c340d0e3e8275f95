#pragma once
#include <vector>

#include "engine/reflect/FieldVisitor.h"

namespace Zel::Model {

// A designer curve: key frames with incoming and outgoing slopes, cubic Hermite between keys,
// clamped to the first and last value outside them. Text form:
//   {"keys": [{"time": 0, "value": 1, "inTangent": 0, "outTangent": 0}, ...]}
// Keys may come in any order; they are sorted by time when evaluated.
struct Curve {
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

  ZEL_RECORD(Curve, keys)
};

}  // namespace Zel::Model
