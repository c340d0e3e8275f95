#pragma once
#include <string>

namespace Infrastructure {

// Schedules the reminder notifications of the services configuration's plan whenever the
// notification service asks for them (pause, quit). Each item rotates through its texts from one
// scheduling to the next, counted per item position across runs.
class LocalPush {
 public:
  static constexpr const char* kLargeIcon = "app_icon";

  // The start-up hook: runs SetUp when the start sequence completes.
  static void OnInitialize();
  // Hooks scheduling to the notification service and applies the remote "notifications" plan
  // (in memory only).
  static void SetUp();
  static void ScheduleNotifications();
  // The stored counter of an item position: "LocalPush.Notif.<i>.Index".
  static std::string IndexKey(size_t position);

  // Unhooks from the notification service (tests and shutdown).
  static void Uninstall();
};

}  // namespace Infrastructure
