#pragma once

namespace Zel {

// The rules of the inventory bar, which fills with first-place wins step by step.
class Inventory {
 public:
  // True when a step is left and the win count stands exactly at that step's target: the
  // reward popup takes the main screen's start moment then.
  static bool IsReady();
};

}  // namespace Zel
