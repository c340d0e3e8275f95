/*
 * Passes game events and remote-config reads to one installed analytics instance. Events and reads
 * go through Guarded, which turns a missing instance or a thrown error into a default value, so
 * callers need no checks of their own. The first remote config is fetched by a routine that
 * schedules itself again after a failure until it succeeds or runs out of tries.
 * RefetchRemoteConfig asks again later, and RenewRemoteConfig tells the subscribers. A generation
 * number ties pending fetches to the install that started them.
 */
#include "services/analytics/Analytics.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/ProcessReset.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/device/Application.h"
#include "services/analytics/AnalyticsSteps.h"

namespace Infrastructure {

namespace {
struct State {
  std::shared_ptr<Analytics::IAnalytics> analytics;
  int32_t remoteConfigTries = 0;
  bool remoteConfigReceived = false;
  std::unordered_set<std::string> uniques;
  // Bumped by Uninstall so that fetch callbacks of an earlier install are ignored.
  uint64_t generation = 0;
  // Kept across Uninstall: the subscribing services remove their own.
  std::vector<std::pair<Analytics::RenewalId, std::function<void()>>> renewals;
  Analytics::RenewalId lastRenewalId = 0;
};
State& S() {
  static State s;
  return s;
}

// Runs one call on the instance; an error it raises is logged and the default returned.
template <class R, class F>
R Guarded(R defaultValue, F&& call) {
  Analytics::IAnalytics* a = S().analytics.get();
  // Having no instance is a normal state, so it is not logged.
  if (!a) return defaultValue;
  try {
    return call(*a);
  } catch (const std::exception& e) {
    Engine::Log::Error(std::string("[Analytics] ") + e.what());
  } catch (...) {
    Engine::Log::Error("[Analytics] unknown error");
  }
  return defaultValue;
}
template <class F>
void GuardedVoid(F&& call) {
  // Guarded must return something, so a dummy 0 is passed through and dropped.
  Guarded(0, [&](Analytics::IAnalytics& a) {
    call(a);
    return 0;
  });
}

bool Reachable() {
  return Engine::Application::InternetReachability() !=
         Engine::Application::NetworkReachability::NotReachable;
}

Engine::Routine FetchRoutine(int millisecondsDelay, uint64_t generation) {
  if (millisecondsDelay > 0) co_await Engine::WaitSeconds(millisecondsDelay / 1000.0);
  State& s = S();
  // The instance may have been removed or replaced during the delay; the routine then ends without
  // counting a try.
  if (s.generation != generation || !s.analytics) co_return;
  ++s.remoteConfigTries;
  auto onReceived = [generation](bool success) {
    State& st = S();
    if (st.generation != generation) return;
    // Failed tries 1 to 4 each schedule another after 500 ms, and a fifth failure sets the flag as
    // well. The flag therefore means that fetching is over, not that values arrived.
    if (success || st.remoteConfigTries > 4)
      st.remoteConfigReceived = true;
    else
      Analytics::WaitAndFetchRemoteConfig(500);
  };
  try {
    s.analytics->FetchRemoteConfig(onReceived);
  } catch (const std::exception& e) {
    // A fetch that throws never calls back: count it as a failed try so the retries go on.
    Engine::Log::Error(std::string("[Analytics] ") + e.what());
    // May schedule the next try, just as a failure reported by the instance would.
    onReceived(false);
  }
}
}  // namespace

void Analytics::Initialize(std::shared_ptr<IAnalytics> analyticsInstance) {
  // The first instance stays until Uninstall; null and later ones are ignored.
  if (!analyticsInstance || S().analytics) return;
  S().analytics = std::move(analyticsInstance);
  Engine::Log::Info("[Analytics] Initialized with analytic instance: " + S().analytics->ToString());
  AnalyticsSteps::Register();
}

Analytics::IAnalytics* Analytics::Instance() {
  return S().analytics.get();
}

bool Analytics::IsOffline() {
  return !Reachable();
}

void Analytics::WaitAndFetchRemoteConfig(int millisecondsDelay) {
  // The generation is taken now, not after the delay, so a routine that outlives an Uninstall can
  // tell.
  Engine::Routines::Start(FetchRoutine(millisecondsDelay, S().generation).Release(), nullptr);
}

int32_t Analytics::RemoteConfigTries() {
  return S().remoteConfigTries;
}
bool Analytics::RemoteConfigReceived() {
  return S().remoteConfigReceived;
}

void Analytics::RefetchRemoteConfig(std::function<void(bool)> done) {
  State& s = S();
  // Refused until the first round of tries has ended, so the two kinds of fetch do not overlap. A
  // refetch leaves the try count and the received flag alone.
  if (!s.analytics || !s.remoteConfigReceived) {
    if (done) done(false);
    return;
  }
  // The instance may answer once or, on a broken SDK, never or twice: pass on the first answer
  // of this install only.
  auto answered = std::make_shared<bool>(false);
  // The answered flag is shared because a std::function may be copied, and every copy must see
  // that an answer was given.
  auto onReceived = [done, answered, generation = s.generation](bool success) {
    if (*answered || S().generation != generation) return;
    *answered = true;
    if (done) done(success);
  };
  try {
    s.analytics->FetchRemoteConfig(onReceived);
  } catch (const std::exception& e) {
    Engine::Log::Error(std::string("[Analytics] ") + e.what());
    // Goes through the same callback, so done is not called twice if the instance answered before
    // it threw.
    onReceived(false);
  }
}

Analytics::RenewalId Analytics::SubscribeRemoteConfigRenewed(std::function<void()> callback) {
  State& s = S();
  // Ids start at 1, which leaves 0 free to mean no subscription, as Ad uses it. An empty callback
  // gets an id but is not stored.
  const RenewalId id = ++s.lastRenewalId;
  if (callback) s.renewals.emplace_back(id, std::move(callback));
  return id;
}

void Analytics::UnsubscribeRemoteConfigRenewed(RenewalId id) {
  auto& r = S().renewals;
  // An id that is unknown or already removed changes nothing.
  r.erase(std::remove_if(r.begin(), r.end(), [id](const auto& x) { return x.first == id; }),
          r.end());
}

void Analytics::RenewRemoteConfig() {
  const auto copy = S().renewals;  // a callback may unsubscribe
  // A callback unsubscribed during the loop still runs this time, since the copy holds it. A
  // standard exception from one does not keep the rest from running.
  for (const auto& [id, callback] : copy) {
    try {
      callback();
    } catch (const std::exception& e) {
      Engine::Log::Error(std::string("[Analytics] ") + e.what());
    }
  }
}

void Analytics::Design::NewEvent(const std::string& eventName, const std::string& eventLabel,
                                 const std::string& eventValue) {
  GuardedVoid([&](IAnalytics& a) { a.LogEvent(eventName, eventLabel, eventValue); });
}

void Analytics::Design::NewUniqueEvent(const std::string& eventName) {
  // Remembered even without an instance: a unique event is never sent late.
  if (!S().uniques.insert(eventName).second) return;
  // Rounded to whole seconds: 12.6 is sent as "13".
  const auto seconds = static_cast<long long>(std::nearbyint(Engine::Time::TimeSinceStart()));
  NewEvent(eventName, "time", std::to_string(seconds));
}

void Analytics::Level::Start(const std::string& mode, int32_t number) {
  GuardedVoid([&](IAnalytics& a) { a.LevelStart(mode, number); });
}

void Analytics::Level::End(const std::string& mode, int32_t number, bool winner) {
  GuardedVoid([&](IAnalytics& a) { a.LevelEnd(mode, number, winner); });
}

void Analytics::Resources::Earn(const std::string& item, const std::string& currency,
                                int32_t value) {
  GuardedVoid([&](IAnalytics& a) { a.EarnReource(item, currency, value); });
}

void Analytics::Resources::Spend(const std::string& item, const std::string& currency,
                                 int32_t value) {
  GuardedVoid([&](IAnalytics& a) { a.SpendReource(item, currency, value); });
}

void Analytics::Ad::Request(const Infrastructure::Ad::Place& adplace) {
  // Ad events are dropped while offline, not kept for later; the level and resource events have no
  // such check.
  if (!Reachable()) return;
  GuardedVoid([&](IAnalytics& a) { a.AdShowRequest(adplace.type, adplace.name); });
}

void Analytics::Ad::Succeed(const Infrastructure::Ad::Place& adplace) {
  if (!Reachable()) return;
  GuardedVoid([&](IAnalytics& a) { a.AdShowSucceed(adplace.type, adplace.name); });
}

void Analytics::Ad::Failed(const Infrastructure::Ad::Place& adplace) {
  if (!Reachable()) return;
  GuardedVoid([&](IAnalytics& a) { a.AdShowFailed(adplace.type, adplace.name); });
}

namespace {
// Lowers the letters and drops the spaces, so "My Game" becomes "mygame". The cast to unsigned
// char is needed because tolower is undefined for other negative values.
std::string CrossName(const std::string& name) {
  std::string n;
  for (char c : name)
    if (c != ' ') n.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return n;
}
}  // namespace

void Analytics::Ad::Cross::Show(const std::string& name) {
  GuardedVoid([&](IAnalytics& a) { a.LogEvent("croosad", "show", CrossName(name)); });
}

void Analytics::Ad::Cross::Clicked(const std::string& name) {
  GuardedVoid([&](IAnalytics& a) { a.LogEvent("croosad", "click", CrossName(name)); });
}

std::string Analytics::RemoteConfig::Get(const std::string& key, const std::string& defaultValue) {
  // The default serves twice: as Guarded's fallback and as the one given to the instance.
  return Guarded(defaultValue,
                 [&](IAnalytics& a) { return a.GetRemoteConfigValue(key, defaultValue); });
}

std::string Analytics::RemoteConfig::Get(const std::string& key, const char* defaultValue) {
  // The explicit std::string selects the overload above; a plain pointer would call this one again
  // without end. Null becomes an empty string.
  return Get(key, std::string(defaultValue ? defaultValue : ""));
}

int32_t Analytics::RemoteConfig::Get(const std::string& key, int32_t defaultValue) {
  return Guarded(defaultValue,
                 [&](IAnalytics& a) { return a.GetRemoteConfigValue(key, defaultValue); });
}

void Analytics::Uninstall() {
  State& s = S();
  s.analytics.reset();
  s.remoteConfigTries = 0;
  s.remoteConfigReceived = false;
  s.uniques.clear();
  // Makes delayed routines and late fetch answers of this install do nothing. The renewal ids keep
  // counting up, so an old id is not given out again.
  ++s.generation;
}

namespace {
// No analytics installed.
void ResetAnalytics() {
  Analytics::Uninstall();
}
const Engine::ResetHook resetHook(Engine::ProcessReset::Layer::Services,
                                  Engine::ProcessReset::Depth::Process, "analytics",
                                  ResetAnalytics);
}  // namespace

}  // namespace Infrastructure
