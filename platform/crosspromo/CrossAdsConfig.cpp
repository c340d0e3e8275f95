/*
 * Keeps the list of promoted videos and the settings that decide which of them may play. OnStartup
 * registers the list's download and two subscriptions. When loading completes, SetUp replaces and
 * stores the list, applies the remote settings and saves them through CrossAdsHost; a later
 * configuration renewal repeats just the settings part. GetList then filters the current list by
 * the current names at each call, so changes to either show up at the next call.
 */
#include "platform/crosspromo/CrossAdsConfig.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessReset.h"
#include "engine/reflect/Json.h"
#include "platform/crosspromo/CrossAdsHost.h"
#include "services/analytics/Analytics.h"
#include "services/loader/Loader.h"

namespace Zel {

namespace {
// The two ids mean something only while installed is true; they are kept so that Uninstall can
// cancel exactly what OnStartup subscribed.
struct Subscription {
  bool installed = false;
  Infrastructure::Loader::SubscriptionId id = 0;
  Infrastructure::Analytics::RenewalId renewal = 0;
};
Subscription& S() {
  static Subscription s;
  return s;
}

// Settings arrive either as one JSON record or as single keys. A usable record replaces all the
// settings and ends the function; one that is too short, unreadable or has adcross at 0 falls
// through to the keys. Each key passes the current value as its default.
void ApplyRemoteSettings() {
  using Infrastructure::Analytics;
  CrossAdsSettings& current = CrossAdsHost::Settings();
  const std::string text = Analytics::RemoteConfig::Get("adcross", std::string());
  if (text.size() >= CrossAdsConfig::kMinimumRemoteText) {
    // Members the record leaves out take their defaults; a missing names is empty text.
    CrossAdsSettings remote;
    const std::string error = Engine::Json::ReadInto(text, remote);
    if (!error.empty()) {
      Engine::Log::Error("[ZelCross] Bad remote adcross record: " + error);
    } else if (remote.adcross > 0) {
      Engine::Log::Info("[ZelCross] Remote config -> adcross received! " + text);
      // The whole record is replaced, not merged: with {"adcross":1,"names":"a"}, minLevel becomes
      // 4 and interval 3, whatever they were before.
      current = remote;
      return;
    }
  }
  current.minLevel = Analytics::RemoteConfig::Get("ad_cross_minlevel", current.minLevel);
  current.interval = Analytics::RemoteConfig::Get("ad_cross_interval", current.interval);
  current.names = Analytics::RemoteConfig::Get("ad_cross_names", current.names);
}
}  // namespace

std::vector<CrossAdsConfig::CrossAd> CrossAdsConfig::GetList() {
  CrossAdsConfig& config = Instance();
  const CrossAdsList& list = config.data;
  std::vector<CrossAd> allowed;
  if (list.videos.empty()) {
    if (!config.emptyReported)
      Engine::Log::Warning("[ZelCross] No cross ad video available to play!");
    config.emptyReported = true;
    return allowed;
  }
  config.emptyReported = false;
  const std::string& names = CrossAdsHost::Settings().names;
  // This is a plain substring search, so names "race12" allows the ids "race12", "race1" and "12".
  for (const CrossAd& ad : list.videos)
    if (names.find(ad.id) != std::string::npos) allowed.push_back(ad);
  return allowed;
}

void CrossAdsConfig::OnStartup() {
  // The download is registered at every call with the host's present address, while the
  // subscriptions below are made once until Uninstall.
  Infrastructure::Loader::AddDownload(kDownloadName, CrossAdsHost::ListUrl());
  Subscription& s = S();
  if (s.installed) return;
  s.installed = true;
  s.id = Infrastructure::Loader::SubscribeLoadCompleted([] { SetUp(); });
  // Read again on a live re-fetch, under the same rule as at start (only with a list).
  s.renewal = Infrastructure::Analytics::SubscribeRemoteConfigRenewed([] {
    if (Infrastructure::Loader::GetDownloadedText(kDownloadName, false).value_or("").empty())
      return;
    ApplyRemoteSettings();
    CrossAdsHost::Save();
  });
}

void CrossAdsConfig::SetUp() {
  const std::string text =
      Infrastructure::Loader::GetDownloadedText(kDownloadName, false).value_or(std::string());
  if (text.empty()) return;
  CrossAdsList list;
  const std::string error = Engine::Json::ReadInto(text, list);
  // An unreadable or empty list leaves the current one in place, but the settings below are still
  // applied.
  if (!error.empty())
    Engine::Log::Error("[ZelCross] Could not read the cross ad list: " + error);
  else if (!list.videos.empty()) {
    CrossAdsConfig& config = Instance();
    config.data = std::move(list);
    SaveData<CrossAdsList>(config.data);
  }
  Engine::Log::Info("[ZelCross] Check cross remote config...");
  ApplyRemoteSettings();
  CrossAdsHost::Save();
}

void CrossAdsConfig::Uninstall() {
  Subscription& s = S();
  if (s.installed) Infrastructure::Loader::UnsubscribeLoadCompleted(s.id);
  if (s.installed) Infrastructure::Analytics::UnsubscribeRemoteConfigRenewed(s.renewal);
  s = Subscription{};
}

void CrossAdsConfig::Unload() {
  instance.reset();
}

void CrossAdsConfig::OnInitialize() {
  data = LoadData<CrossAdsList>(data);
}

namespace {
// No list loaded or installed.
void ResetCrossAdsConfig() {
  CrossAdsConfig::Uninstall();
  CrossAdsConfig::Unload();
}
const Engine::ResetHook resetHook(Engine::ProcessReset::Layer::Platform,
                                  Engine::ProcessReset::Depth::Process, "cross-ads-config",
                                  ResetCrossAdsConfig);
}  // namespace

}  // namespace Zel
