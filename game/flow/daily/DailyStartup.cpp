/*
 * Ties the daily reward to program start-up. The start-up hook calls Install, which subscribes to
 * two events: a completed load runs SetUp, and a renewed remote config runs ApplyRemote alone.
 * SetUp applies the remote values first, because the timer and reminder choices read the record
 * they change. The subscription ids sit in one shared record, which Uninstall uses to undo them.
 */
#include "game/flow/daily/DailyStartup.h"

#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/reflect/Json.h"
#include "frame/MobileNotification.h"
#include "frame/OnlineTimer.h"
#include "frame/StartupHooks.h"
#include "game/data/Config.h"
#include "game/flow/daily/UiDailyReward.h"
#include "services/analytics/Analytics.h"
#include "services/loader/Loader.h"
#include "services/profile/Profile.h"

namespace Zel {

namespace {

// The two flags tell which ids are live, so an id is not used for removal before it was handed
// out.
struct Subscriptions {
  Infrastructure::Loader::SubscriptionId loaded = 0;
  Infrastructure::Analytics::RenewalId renewal = 0;
  bool installed = false;
  bool reminder = false;
  uint64_t reminderId = 0;
};
Subscriptions& S() {
  static Subscriptions s;
  return s;
}

// A full remote record replaces the current one as a whole; without one, only the interval and the
// notification text can be overridden separately.
void ApplyRemote() {
  auto& current = Config::DailyReward();
  using Infrastructure::Analytics;
  const std::string text = Analytics::RemoteConfig::Get("dailyreward", std::string());
  // Text shorter than five characters counts as no record.
  if (text.size() >= DailyStartup::kMinimumText) {
    Engine::Log::Info("[Daily Reward] Remote config -> dailyreward received! " + text);
    // Parsed into a separate object, so a failed read throws before the current record is touched.
    Model::DailyReward remote;
    const std::string error = Engine::Json::ReadInto(text, remote);
    if (!error.empty()) throw std::runtime_error("[Daily Reward] Bad remote dailyreward: " + error);
    // A record whose dailyreward is zero or negative is ignored, even though it parsed.
    if (remote.dailyreward > 0) current = remote;
  } else {
    current.interval = Analytics::RemoteConfig::Get("dailyreward_interval", current.interval);
    current.notificationText =
        Analytics::RemoteConfig::Get("dailyreward_notif", current.notificationText);
  }
}

}  // namespace

void RegisterDailyComponents() {
  Engine::ComponentRegistry::Register<UiDailyReward>("UiDailyReward");
}

void RegisterDailyStartupHooks() {
  Lumora::StartupHooks::Register(
      Lumora::StartupHooks::Phase::AfterSceneLoad, 10, [] { DailyStartup::Install(); },
      "Zel.DailyReward");
}

void DailyStartup::Install() {
  Subscriptions& s = S();
  if (s.installed) return;
  s.installed = true;
  s.loaded = Infrastructure::Loader::SubscribeLoadCompleted([] { SetUp(); });
  s.renewal = Infrastructure::Analytics::SubscribeRemoteConfigRenewed([] { ApplyRemote(); });
}

void DailyStartup::SetUp() {
  Engine::Log::Info("[Daily Reward] Initialized daily reward.");
  ApplyRemote();
  const auto& settings = Config::DailyReward();
  if (Infrastructure::Profile::IsFirstSession())
    Lumora::Online::Timer::Set(settings.timerId, kFirstRewardSeconds);
  Subscriptions& s = S();
  // The interval must exceed 10, so exactly 10 gives no reminder. The flag keeps a second
  // completed load from adding the handler twice.
  if (settings.interval > kMinimumInterval && settings.notificationText.size() >= kMinimumText &&
      !s.reminder) {
    s.reminder = true;
    s.reminderId =
        Lumora::MobileNotification::OnScheduleNotification.Add([] { ScheduleReminder(); });
  }
}

void DailyStartup::ScheduleReminder() {
  Engine::Log::Info("[Daily Reward] Schedule daily reward notification.");
  // Read when the service schedules, so values renewed since SetUp are used.
  const auto& settings = Config::DailyReward();
  const int remaining = Lumora::Online::Timer::GetRemainSeconds(
      settings.timerId, static_cast<float>(settings.interval));
  // With 9 seconds remaining the reminder goes out after 300; with 10 remaining it goes out after
  // 10.
  const float delay =
      remaining < kSoonestReminderSeconds ? kLateReminderSeconds : static_cast<float>(remaining);
  Lumora::MobileNotification::SendNotification(delay, settings.notificationText,
                                               Lumora::MobileNotification::kDefaultIcon);
}

void DailyStartup::Uninstall() {
  Subscriptions& s = S();
  if (s.installed) Infrastructure::Loader::UnsubscribeLoadCompleted(s.loaded);
  if (s.installed) Infrastructure::Analytics::UnsubscribeRemoteConfigRenewed(s.renewal);
  if (s.reminder) Lumora::MobileNotification::OnScheduleNotification.Remove(s.reminderId);
  // Clearing the flags lets Install subscribe again.
  s = Subscriptions{};
}

}  // namespace Zel
