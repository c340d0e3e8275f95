#pragma once
#include <memory>
#include <random>

#include "sim/SimSettings.h"
#include "sim/morvel/MorvelAds.h"
#include "sim/morvel/MorvelAnalytics.h"
#include "sim/morvel/MorvelCloud.h"
#include "sim/morvel/MorvelRemoteConfig.h"

namespace Sim {

// The stand-in of the publisher's SDK: the Java class "co.ovaworks.morvel.OvaMorvel" with the
// static "initialize" and the static fields "ad", "analytics", "remoteConfig" and "playServices"
// (null until initialized). Its answers are messages to the scene object "Morvel".
class MorvelSdk {
 public:
  static constexpr const char* kClass = "co.ovaworks.morvel.OvaMorvel";

  static MorvelSdk& Get();
  // Registers the class; the service objects are made fresh (nothing loaded, nobody signed in).
  void Install(const SimSettings& settings);

  // The live settings: tests change them between steps (the next answer follows them).
  SimSettings& Settings() { return settings_; }
  bool Initialized() const { return initialized_; }
  MorvelAds& Ads() { return *ads_; }
  MorvelAnalytics& Analytics() { return *analytics_; }
  MorvelRemoteConfig& RemoteConfig() { return *remoteConfig_; }
  MorvelCloud& Cloud() { return *cloud_; }
  // Kept across installs: the window's drawing of the ads.
  void SetAdPresenter(std::shared_ptr<MorvelAds::Presenter> presenter);

 private:
  SimSettings settings_;
  std::mt19937_64 random_;
  bool initialized_ = false;
  std::shared_ptr<MorvelAds> ads_;
  std::shared_ptr<MorvelAnalytics> analytics_;
  std::shared_ptr<MorvelRemoteConfig> remoteConfig_;
  std::shared_ptr<MorvelCloud> cloud_;
  std::shared_ptr<MorvelAds::Presenter> presenter_;
};

}  // namespace Sim
