#pragma once
#include "engine/ui/Button.h"
#include "frame/Base.h"

namespace Zel {

// A star control of the rating popup: pressing its button chooses `value` stars on the nearest
// rating popup above it.
class RateStar : public Lumora::Base {
 public:
  int value = 1;
  ZEL_FIELDS(Lumora::Base, value)

  void OnStart() override;
};

}  // namespace Zel
