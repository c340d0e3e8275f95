#pragma once
#include <cstdint>
#include <vector>

namespace Zel {

// The rules of the inventory bar, which fills with first-place wins step by step. Every step
// offers one hero of the shop's inventory page; taking or leaving it moves to the next step.
class Inventory {
 public:
  // The shop page whose heroes the bar hands out.
  static constexpr int kShopPage = 3;

  // True while a step is left and at least one inventory hero is not owned yet.
  static bool Exist();
  // True when a step is left and the win count stands exactly at that step's target: the
  // reward popup takes the main screen's start moment then.
  static bool IsReady();
  // How far winsCount stands between the previous step's target (0 before step 0) and
  // lastStep's target; 0 when lastStep is out of range.
  static float PercentToNext(int32_t lastStep, int32_t winsCount);
  // A random inventory hero not owned yet, or -1 (logged as an error) when Exist is false.
  static int32_t GetOne();
  // The offered hero was let go: on to the next step.
  static void Missed();
  // The offered hero was taken: on to the next step, the hero is owned, chosen for the next
  // race and stands in the race scene when one is built.
  static void Recieved(int32_t id);
  // The hero ids of the shop's inventory page, in content order (empty when it does not load).
  static std::vector<int> Heroes();
};

}  // namespace Zel
