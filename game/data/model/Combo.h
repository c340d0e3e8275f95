#pragma once
#include <glm/glm.hpp>

#include "engine/reflect/FieldVisitor.h"
#include "game/data/model/ForceVelocity.h"

namespace Zel::Model {

// The combo gauge: fills while the runner is fast, then pushes it for a while.
struct Combo {
  int32_t count = 300;
  float increaseSpeed = 50;
  float decreaseSpeed = 10;
  float minVelocity = 10;
  float duration = 1;
  ForceVelocity forceVelocity;
  glm::vec4 emptyColor{1, 0, 1, 1};
  glm::vec4 fullColor{1, 0, 1, 1};
  ZEL_RECORD(Combo, count, increaseSpeed, decreaseSpeed, minVelocity, duration, forceVelocity,
             emptyColor, fullColor)
};

}  // namespace Zel::Model
