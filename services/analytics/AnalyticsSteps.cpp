/*
 * Splits the remote-configuration fetch over two loader steps, so that it runs while the downloads
 * are going on. The pre-load step starts the fetch and returns; the post-load step polls for the
 * result and then reports two user properties.
 */
#include "services/analytics/AnalyticsSteps.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/device/Application.h"
#include "services/analytics/Analytics.h"
#include "services/loader/Loader.h"

namespace Infrastructure {

void AnalyticsSteps::Register() {
  Loader::AddPreloadAction(kPreloadOrder, [] { return Preload(); });
  Loader::AddPostloadAction(kPostloadOrder, [] { return Postload(); });
}

Engine::Task<bool> AnalyticsSteps::Preload() {
  Analytics::WaitAndFetchRemoteConfig(0);
  co_await Engine::WaitSeconds(0.001);
  co_return true;
}

Engine::Task<bool> AnalyticsSteps::Postload() {
  Engine::Log::Info("[Analytics] Wait for remote config...");
  const double start = Engine::Time::TimeSinceStart();
  // Ends at the first check after the values arrive, or once 3 game seconds have passed. The
  // second case is no failure: the step goes on and sets the properties without the values.
  while (!Analytics::RemoteConfigReceived() &&
         Engine::Time::TimeSinceStart() - start < kRemoteConfigWaitSeconds) {
    co_await Engine::WaitSeconds(0.1);
  }
  Engine::Log::Info(std::string("[Analytics] Remote config received? ") +
                    (Analytics::RemoteConfigReceived() ? "True" : "False"));
  Analytics::IAnalytics* instance = Analytics::Instance();
  // Only registered with an instance installed; a step that lost it has nothing to report to.
  if (!instance) co_return false;
  instance->SetUserProperty("internet", Analytics::IsOffline() ? "offline" : "online");
  instance->SetUserProperty("market", "google");
  co_return true;
}

}  // namespace Infrastructure
