#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/reflect/FieldVisitor.h"

namespace Lumora {

// A designer colour gradient: colour keys and alpha keys over 0..1, blended linearly (or held,
// in Fixed mode) and holding the end keys outside them. Text form:
//   {"colorKeys": [{"color": [1, 0, 0], "time": 0}, ...], "alphaKeys": [{"alpha": 1, "time": 0}]}
struct Gradient {
  enum class Mode { Blend = 0, Fixed = 1 };
  struct ColorKey {
    glm::vec3 color{1};
    float time = 0;
    ZEL_RECORD(ColorKey, color, time)
  };
  struct AlphaKey {
    float alpha = 1;
    float time = 0;
    ZEL_RECORD(AlphaKey, alpha, time)
  };
  std::vector<ColorKey> colorKeys;
  std::vector<AlphaKey> alphaKeys;
  Mode mode = Mode::Blend;
  ZEL_RECORD(Gradient, colorKeys, alphaKeys, mode)

  // White for a gradient without keys.
  glm::vec4 Evaluate(float t) const;
};

}  // namespace Lumora
