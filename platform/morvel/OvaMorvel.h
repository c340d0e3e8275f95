#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/bridge/BridgeReceiver.h"
#include "engine/bridge/JavaObject.h"
#include "engine/core/Component.h"

namespace Morvel {

// The bridge to the publisher's SDK on the Java side. It initializes the SDK's class, keeps its
// four service objects, offers one static facade per service, and turns the SDK's answers
// (messages to the hidden object "Morvel") into typed events.
class OvaMorvel : public Engine::Component, public Engine::BridgeReceiver {
 public:
  static constexpr const char* kJavaClass = "co.ovaworks.morvel.OvaMorvel";
  static constexpr const char* kObjectName = "Morvel";

  enum class AdType : int32_t { Null = 0, Banner = 1, Rewarded = 2, Interstitial = 3 };
  // "Interstitial", "Rewarded", "Banner" (exact case); anything else is Null.
  static AdType ParseAdType(const std::string& name);

  // One handler per slot: a new handler replaces the old one, an event without one is dropped.
  struct Events {
    static std::function<void(AdType)> OnAdLoaded;
    static std::function<void(AdType)> OnAdLoadFailed;
    static std::function<void(AdType)> OnAdShowed;
    static std::function<void(AdType)> OnAdClosed;
    static std::function<void(AdType)> OnAdRewarded;
    static std::function<void(AdType)> OnAdShowFailed;
    static std::function<void(const std::string&)> OnRemoteConfigFetched;
    static std::function<void()> OnRemoteConfigFailed;
    static std::function<void(bool)> OnPlayServiceSigninResult;
    static std::function<void(bool)> OnPlayServiceSaveResult;
    static std::function<void(const std::string&)> OnPlayServiceLoadData;
    static void Clear();
  };

  // The SDK's service objects, none until initialization has fetched them.
  static Engine::JavaObject objectAdProvider;
  static Engine::JavaObject objectAnalytics;
  static Engine::JavaObject objectRemoteConfig;
  static Engine::JavaObject objectPlayServices;

  // Each call does nothing while its service object is none; Java-side errors reach the caller
  // as Engine::JavaException.
  struct Ad {
    static void LoadBanner();
    static void ShowBanner();
    static void HideBanner();
    static void LoadInterstitial();
    static void ShowInterstitial();
    static void LoadRewarded();
    static void ShowRewarded();
  };
  struct Analytics {
    static void SetUserProperty(const std::string& key, const std::string& value);
    static void LevelStart(const std::string& levelName);
    static void LevelEnd(const std::string& levelName, const std::string& outcome);
    static void EarnResource(const std::string& currency, int64_t amount);
    static void SpendResource(const std::string& currency, int64_t amount);
    static void AdShowRequest(const std::string& adType, const std::string& placement);
    static void AdShowSuccess(const std::string& adType, const std::string& placement);
    static void AdShowFailed(const std::string& adType, const std::string& placement);
    // The parameters go as a new "java.util.HashMap" of String to String.
    static void LogEvent(const std::string& eventName,
                         const std::unordered_map<std::string, std::string>& parameters);
  };
  struct RemoteConfig {
    static void FetchRemoteConfig();
    // None when the service object is none.
    static std::optional<std::string> GetRemoteConfigValue(const std::string& key,
                                                           const std::string& defaultValue);
  };
  struct PlayServices {
    static void SignIn();
    static void Load(const std::string& fileName);
    static void Save(const std::string& fileName, const std::string& data,
                     const std::string& description);
  };

  // Start-up, before the first scene loads: the hidden receiver object, then the SDK's class and
  // its four service objects (what was read before a failure stays set).
  static void Initialize();
  // Drops the handles and the handlers (tests and shutdown).
  static void Uninstall();

  bool ReceiveMessage(const std::string& method, const std::string& payload) override;

  // Receiver methods: each logs "[Morvel] <method> : <payload>" and raises its event.
  void OnAdLoaded(const std::string& type);
  void OnAdFailedToLoad(const std::string& type);
  void OnAdShowed(const std::string& type);
  void OnAdClosed(const std::string& type);
  void OnAdRewarded(const std::string& type);
  void OnAdFailedToShow(const std::string& type);
  void OnRemoteConfigFetched(const std::string& config);
  void OnRemoteConfigFetchFailed(const std::string& empty);
  void OnSignInResult(const std::string& result);
  void OnSaveResult(const std::string& result);
  void OnLoadResult(const std::string& data);
};

}  // namespace Morvel
