#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "services/ad/Ad.h"

namespace Infrastructure {

// The one door for events and remote configuration values. Every call is safe at any time:
// without an installed instance it does nothing or returns the default, and an error raised by
// the instance is logged and swallowed, so analytics never breaks the game.
class Analytics {
 public:
  // The analytics back end (the mobile SDK in the shipped game). Names are the SDK's own.
  class IAnalytics {
   public:
    virtual ~IAnalytics() = default;
    virtual void SetUserProperty(const std::string& key, const std::string& value) = 0;
    // Calls onReceived once, true on success.
    virtual void FetchRemoteConfig(std::function<void(bool)> onReceived) = 0;
    virtual std::string GetRemoteConfigValue(const std::string& key,
                                             const std::string& defaulValue) = 0;
    virtual int32_t GetRemoteConfigValue(const std::string& key, int32_t defaulValue) = 0;
    virtual void LevelStart(const std::string& mode, int32_t number) = 0;
    virtual void LevelEnd(const std::string& mode, int32_t number, bool winner) = 0;
    virtual void EarnReource(const std::string& item, const std::string& currency,
                             int32_t value) = 0;
    virtual void SpendReource(const std::string& item, const std::string& currency,
                              int32_t value) = 0;
    virtual void AdShowRequest(Infrastructure::Ad::Type adType, const std::string& placement) = 0;
    virtual void AdShowSucceed(Infrastructure::Ad::Type adType, const std::string& placement) = 0;
    virtual void AdShowFailed(Infrastructure::Ad::Type adType, const std::string& placement) = 0;
    virtual void LogEvent(const std::string& eventName, const std::string& eventLabel,
                          const std::string& eventValue) = 0;
    // Text form for the log.
    virtual std::string ToString() const { return "Analytics.IAnalytics"; }
  };

  // Installs the instance once (none and later calls are ignored) and registers the remote
  // configuration steps with the loader.
  static void Initialize(std::shared_ptr<IAnalytics> analyticsInstance);
  static IAnalytics* Instance();
  // True when the device reports no network reachability at all.
  static bool IsOffline();

  // Starts one remote-configuration fetch after the delay; retries 500 ms apart after a
  // failure, at most 5 fetches in all. Nobody waits for it.
  static void WaitAndFetchRemoteConfig(int millisecondsDelay);
  static int32_t RemoteConfigTries();
  static bool RemoteConfigReceived();

  // Live tuning: fetches the remote values once more after start (no retries). done(true) when
  // they arrived; done(false) on a failure, without an instance, or while the start's fetch is
  // still going (its retries would be cut short).
  static void RefetchRemoteConfig(std::function<void(bool)> done);
  // The services that copy remote values into their models at load completion also subscribe
  // here; RenewRemoteConfig calls each (an error one raises is logged) so they read them again.
  using RenewalId = uint64_t;
  static RenewalId SubscribeRemoteConfigRenewed(std::function<void()> callback);
  static void UnsubscribeRemoteConfigRenewed(RenewalId id);
  static void RenewRemoteConfig();

  struct Design {
    static void NewEvent(const std::string& eventName, const std::string& eventLabel,
                         const std::string& eventValue);
    // Once per process per name, with the label "time" and the game seconds since start.
    static void NewUniqueEvent(const std::string& eventName);
  };
  struct Level {
    static void Start(const std::string& mode, int32_t number);
    static void End(const std::string& mode, int32_t number, bool winner);
  };
  struct Resources {
    static void Earn(const std::string& item, const std::string& currency, int32_t value);
    static void Spend(const std::string& item, const std::string& currency, int32_t value);
  };
  // Ad events are sent only while the network is reachable.
  struct Ad {
    static void Request(const Infrastructure::Ad::Place& adplace);
    static void Succeed(const Infrastructure::Ad::Place& adplace);
    static void Failed(const Infrastructure::Ad::Place& adplace);
    struct Cross {
      static void Show(const std::string& name);
      static void Clicked(const std::string& name);
    };
  };
  struct RemoteConfig {
    static std::string Get(const std::string& key, const std::string& defaultValue);
    static std::string Get(const std::string& key, const char* defaultValue);
    static int32_t Get(const std::string& key, int32_t defaultValue);
  };

  // Forgets the instance, the fetch state and the unique event names (tests and shutdown).
  static void Uninstall();
};

}  // namespace Infrastructure
