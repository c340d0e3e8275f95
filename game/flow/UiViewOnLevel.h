#pragma once
#include "frame/Base.h"

namespace Zel {

// Hides its scene object for a player still on the first level (features the first race has
// not introduced yet).
class UiViewOnLevel : public Lumora::Base {
 public:
  // Level-dependent views settle before the on-screen buttons and other components.
  static constexpr int kExecutionOrder = -500;
  void OnCreate() override;
};

}  // namespace Zel
