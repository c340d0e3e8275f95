#pragma once
#include "frame/ui/AnimationCurve.h"

namespace Zel::Model {

// The game's designer curves (difficulty, combo, camera) are the framework's key-frame curves:
//   {"keys": [{"time": 0, "value": 1, "inTangent": 0, "outTangent": 0}, ...]}
using Curve = Lumora::AnimationCurve;

}  // namespace Zel::Model
