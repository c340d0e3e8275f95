#pragma once
#include "frame/Base.h"

namespace Lumora {

// A bar that shows a fraction by its rectangle's width. The authored width is the full bar: it is
// captured on the first Set.
class UIProgressBar : public Base {
 public:
  float initwidth = -1;
  ZEL_FIELDS(Base, initwidth)

  // width := clamp(initwidth * value / maxValue, 0, initwidth); nothing when maxValue is 0.
  void Set(float value, float maxValue);
};

}  // namespace Lumora
