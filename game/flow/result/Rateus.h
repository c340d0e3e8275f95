#pragma once
#include <functional>

namespace Zel {

// A satisfaction meter in the platform key-value store: every finished race adds a point, and
// once enough have gathered the rating popup is offered.
class Rateus {
 public:
  static constexpr const char* kCurrentKey = "Rateing.Current";
  static constexpr const char* kJoyKey = "Rateing.Joy";
  static constexpr int kJoyThreshold = 3;
  // From this many stars on the rating goes to the store and the popup never returns.
  static constexpr int kGoodRate = 3;

  static int Current();
  static void SetCurrent(int stars);
  static int Joy();
  static void SetJoy(int joy);

  static void AddJoy(int value);
  // Opens the rating popup when due (it runs nextTask when closed), otherwise runs nextTask now.
  static void CheckJoy(std::function<void()> nextTask);
};

}  // namespace Zel
