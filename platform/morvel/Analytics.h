#pragma once
#include <functional>
#include <string>
#include <unordered_map>

#include "services/analytics/Analytics.h"

namespace Morvel {

// The analytics instance on the SDK bridge: every operation logs one line and makes the matching
// SDK call. One parameter map is cleared and refilled for each event.
class Analytics : public Infrastructure::Analytics::IAnalytics {
 public:
  Analytics();

  void SetUserProperty(const std::string& key, const std::string& value) override;
  void FetchRemoteConfig(std::function<void(bool)> onReceived) override;
  // The SDK's answer unchanged; empty when the SDK's remote configuration is not there.
  std::string GetRemoteConfigValue(const std::string& key, const std::string& defaulValue) override;
  // The answer as a 32-bit integer, the default when it does not parse.
  int32_t GetRemoteConfigValue(const std::string& key, int32_t defaulValue) override;
  float GetRemoteConfigValue(const std::string& key, float defaulValue);
  void LevelStart(const std::string& mode, int32_t number) override;
  void LevelEnd(const std::string& mode, int32_t number, bool winner) override;
  void EarnReource(const std::string& item, const std::string& currency, int32_t value) override;
  void SpendReource(const std::string& item, const std::string& currency, int32_t value) override;
  void AdShowRequest(Infrastructure::Ad::Type adType, const std::string& placement) override;
  void AdShowSucceed(Infrastructure::Ad::Type adType, const std::string& placement) override;
  void AdShowFailed(Infrastructure::Ad::Type adType, const std::string& placement) override;
  void LogEvent(const std::string& eventName, const std::string& eventLabel,
                const std::string& eventValue) override;
  void LogEvent(const std::string& eventName);
  void LogEvent(const std::string& eventName,
                const std::unordered_map<std::string, std::string>& parameters);
  std::string ToString() const override { return "Morvel.Analytics"; }

  // Start-up, after the first scene has loaded: one instance installed with Analytics.Initialize.
  static void InstallInstance();

 private:
  std::unordered_map<std::string, std::string> parameters_;
};

// "Interstitial", "Rewarded", "Banner".
std::string AdTypeName(Infrastructure::Ad::Type type);

}  // namespace Morvel
