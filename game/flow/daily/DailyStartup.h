#pragma once
#include <cstddef>

namespace Zel {

// Registers the daily reward button by class name (the main screen's template names it).
void RegisterDailyComponents();

// Registers the start-up hook that runs after the first scene has loaded: it subscribes
// DailyStartup::SetUp to the loader's load-completed callbacks.
void RegisterDailyStartupHooks();

class DailyStartup {
 public:
  static constexpr float kFirstRewardSeconds = 10;
  // A reminder due sooner than this is sent after kLateReminderSeconds instead.
  static constexpr int kSoonestReminderSeconds = 10;
  static constexpr float kLateReminderSeconds = 300;
  static constexpr int kMinimumInterval = 10;
  static constexpr std::size_t kMinimumText = 5;

  // Subscribes SetUp to the loader's completion (the hook's work).
  static void Install();
  // Remote tuning, the new player's first reward, the reminder. A remote record that does not
  // parse throws, and the current record stays.
  static void SetUp();
  // The reminder, run when the notification service schedules.
  static void ScheduleReminder();
  // Unsubscribes everything (tests).
  static void Uninstall();
};

}  // namespace Zel
