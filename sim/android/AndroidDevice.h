#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/bridge/JavaValue.h"
#include "sim/SimSettings.h"

namespace Sim {

// The stand-in Android device behind the bridge. It registers these classes:
//   "android.os.Build$VERSION"   static int SDK_INT
//   Engine::Bridge::kActivityClass  static currentActivity: getSystemService(String) ("vibrator"),
//                                startActivity(Intent), getPackageName()
//   the "vibrator" service        hasVibrator(), hasAmplitudeControl(), vibrate(long),
//                                vibrate(VibrationEffect), cancel()
//   "android.os.VibrationEffect" (API 26 and up) static createOneShot(long, int),
//                                static int DEFAULT_AMPLITUDE
//   "android.content.Intent"     new(), new(String action), new(String action, Uri); static
//                                ACTION_VIEW, ACTION_SEND, EXTRA_TEXT, EXTRA_TITLE,
//                                EXTRA_SUBJECT,
//                                createChooser(Intent, String); setAction, setData(Uri),
//                                setType, setPackage, putExtra(String, String), addFlags(int),
//                                getAction, getDataString, getPackage, getType
//   "android.net.Uri"            static parse(String); toString(), getScheme()
//   "java.util.HashMap"          new(); put, get, containsKey, size, clear
//   kNotificationsClass          static registerChannel(String id, String name, String
//                                description, int importance[, boolean bypassDnd, boolean
//                                showBadge, boolean lights, boolean vibration, int
//                                lockScreenVisibility]), post(String channelId, String title,
//                                String text, String largeIcon, long fireTimeMillis) -> int id
//                                (fails when the channel is not registered), cancelAll(),
//                                pendingCount() -> int
// What the game did to the device is kept here for tests and shows in the call log.
class AndroidDevice {
 public:
  static constexpr const char* kNotificationsClass = "com.zel.notifications.LocalNotifications";

  struct Vibration {
    int64_t milliseconds = 0;
    int amplitude = -1;  // -1: the device's default strength (plain vibrate)
  };
  struct Channel {
    std::string id, name, description;
    int importance = 0;
    bool bypassDnd = false, showBadge = false, lights = false, vibration = false;
    int lockScreenVisibility = 0;
  };
  struct Notification {
    int id = 0;
    std::string channel, title, text, largeIcon;
    int64_t fireTimeMillis = 0;
    bool shown = false;  // its toast has been shown
  };
  struct Intent {
    std::string action, data, type, package;
    std::map<std::string, std::string> extras;
    int flags = 0;
  };

  static AndroidDevice& Get();
  // Registers the classes above with the bridge, for a device with these settings.
  void Install(const DeviceSettings& settings);
  // Forgets what the game did (vibrations, channels, notifications, started intents).
  void ResetRecords();

  std::vector<Vibration> vibrations;
  int cancels = 0;
  std::vector<Channel> channels;
  std::vector<Notification> notifications;  // posted and not cancelled
  int cancelAlls = 0;
  std::vector<Intent> started;
  // A window shows a notification as a small toast when its fire time comes, as a phone's
  // notification shade would; headless there is none.
  std::function<void(const Notification&)> toastPresenter;
  // Unix milliseconds now (the system clock unless a test sets it).
  std::function<int64_t()> clockMillis;
  // Shows the toast of every notification whose time has come; the window calls it each frame.
  void PresentDue();

 private:
  DeviceSettings settings_;
  int nextNotification_ = 1;
};

}  // namespace Sim
