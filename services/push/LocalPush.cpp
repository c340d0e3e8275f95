/*
 * Connects the reminder plan to three events. When loading completes, SetUp hooks
 * ScheduleNotifications to the notification service and applies the remote plan; a renewed remote
 * config applies it again; a scheduling request sends one text per item. The subscription ids live
 * in one static State, which Uninstall needs to undo the hooks.
 */
#include "services/push/LocalPush.h"

#include "engine/core/Log.h"
#include "engine/device/KeyValueStore.h"
#include "engine/reflect/Json.h"
#include "frame/MobileNotification.h"
#include "services/analytics/Analytics.h"
#include "services/config/Config.h"
#include "services/loader/Loader.h"

namespace Infrastructure {

namespace {
struct State {
  Loader::SubscriptionId setUp = 0;
  Analytics::RenewalId renewal = 0;
  uint64_t scheduling = 0;
  bool hooked = false;
};
State& S() {
  static State s;
  return s;
}

void ApplyRemote() {
  const std::string text = Analytics::RemoteConfig::Get("notifications", "");
  if (text.size() < 5) return;
  Engine::Log::Info("[LocalPush] Remote config -> notifications received! " + text);
  Notifications remote;
  const std::string error = Engine::Json::ReadInto(text, remote);
  if (!error.empty()) {
    Engine::Log::Error("[LocalPush] Could not read the remote notifications: " + error);
    return;
  }
  // Replaces the whole plan, items included; a count of 0 or below leaves the current plan in
  // force.
  if (remote.notifications > 0) Config::Notifications() = std::move(remote);
}
}  // namespace

void LocalPush::OnInitialize() {
  // An id of 0 means not subscribed, so a repeated call adds no second subscription.
  if (S().setUp) return;
  S().setUp = Loader::SubscribeLoadCompleted([] { SetUp(); });
  S().renewal = Analytics::SubscribeRemoteConfigRenewed([] { ApplyRemote(); });
}

void LocalPush::SetUp() {
  // SetUp can run again; a second handler would send each reminder twice.
  if (!S().hooked) {
    S().scheduling =
        Lumora::MobileNotification::OnScheduleNotification.Add([] { ScheduleNotifications(); });
    S().hooked = true;
  }
  Engine::Log::Info("[LocalPush] Initialized Notifications.");
  ApplyRemote();
}

std::string LocalPush::IndexKey(size_t position) {
  return "LocalPush.Notif." + std::to_string(position) + ".Index";
}

void LocalPush::ScheduleNotifications() {
  auto& store = Engine::KeyValueStore::Main();
  const auto& items = Config::Notifications().items;
  for (size_t i = 0; i < items.size(); ++i) {
    const auto& item = items[i];
    // Also keeps the modulo below from dividing by zero.
    if (item.texts.empty()) continue;
    const std::string key = IndexKey(i);
    const int n = store.GetInt(key, 0);
    // Stored before sending, so the next scheduling moves on. With three texts, a stored 4 picks
    // index 1 and leaves 5 for next time.
    store.SetInt(key, n + 1);
    // Counters only grow; read them as unsigned so a hand-edited negative one still picks a text.
    const std::string& text = item.texts[static_cast<unsigned>(n) % item.texts.size()];
    Lumora::MobileNotification::SendNotification(static_cast<float>(item.delaySeconds), text,
                                                 kLargeIcon);
    Engine::Log::Info("[LocalPush] Scheduled notification delay " +
                      std::to_string(item.delaySeconds) + " > " + text);
  }
}

void LocalPush::Uninstall() {
  if (S().setUp) Loader::UnsubscribeLoadCompleted(S().setUp);
  if (S().renewal) Analytics::UnsubscribeRemoteConfigRenewed(S().renewal);
  if (S().hooked) Lumora::MobileNotification::OnScheduleNotification.Remove(S().scheduling);
  // Clears the ids and the hooked flag, so OnInitialize and SetUp can connect again.
  S() = State{};
}

}  // namespace Infrastructure
