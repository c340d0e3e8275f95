#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineLoop.h"
#include "engine/device/Application.h"
#include "engine/net/HttpClient.h"
#include "frame/StartupHooks.h"
#include "platform/crosspromo/AdvertisingId.h"
#include "platform/crosspromo/CrossAdsConfig.h"
#include "platform/crosspromo/CrossAdsHost.h"
#include "platform/crosspromo/UiCrossAds.h"
#include "tests/platform/crosspromo/PromoServer.h"
#include "tests/platform/crosspromo/TestVideo.h"
#include "tests/services/ServicesFixture.h"

namespace CrossPromoTest {

using Zel::CrossAdsConfig;
using CrossAd = Zel::CrossAdsConfig::CrossAd;

// A fresh process on a temporary data folder with the virtual clock, scripted analytics, a fixed
// advertising identifier, links caught instead of opened, and the promo server on 127.0.0.1.
class CrossPromoFixture : public ServicesTest::ServicesFixture {
 protected:
  static constexpr const char* kAdId = "ad-id-1";

  void SetUp() override {
    ServicesFixture::SetUp();
    Fresh();
  }
  // Everything in memory is forgotten; files and settings stay.
  void Fresh() {
    NewProcess();
    // The game's part: the settings record it keeps and stores, and the list's address.
    settings = stored;
    Zel::CrossAdsHost::Install({[this]() -> Zel::CrossAdsSettings& { return settings; },
                                [this] { return listUrl; }, [this] { stored = settings; }});
    analytics = std::make_shared<ServicesTest::FakeAnalytics>();
    Infrastructure::Analytics::Initialize(analytics);
    Zel::AdvertisingId::SetSource([](Zel::AdvertisingId::Answer answer) { answer(kAdId); });
    opened.clear();
    Engine::Application::SetUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  // Frames on the virtual clock; while a transfer runs each frame gives the server a moment.
  void RunSeconds(double seconds) {
    const int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) {
      if (Engine::HttpClient::Main().ActiveCount() > 0) Engine::HttpClient::Main().Poll(2);
      Engine::EngineLoop::Get().RunFrame();
    }
  }
  static CrossAd Ad(const std::string& id, const std::string& videoUrl = {}) {
    CrossAd ad;
    ad.id = id;
    ad.name = id.empty() ? "Nameless" : "Game " + id;
    ad.videoUrl = videoUrl;
    return ad;
  }
  static void SetList(std::vector<CrossAd> videos) {
    CrossAdsConfig::Instance().data.videos = std::move(videos);
  }
  static std::vector<std::string> Ids(const std::vector<CrossAd>& ads) {
    std::vector<std::string> ids;
    for (auto& a : ads) ids.push_back(a.id);
    return ids;
  }
  std::vector<std::string> Events() const {
    std::vector<std::string> out;
    for (auto& c : analytics->calls)
      if (c.rfind("event croosad", 0) == 0) out.push_back(c);
    return out;
  }
  std::string Scratch(const std::string& name) const { return (dataDir / name).string(); }

  PromoServer server;
  // The settings as the game holds them in memory, and as it stored them for the next start.
  Zel::CrossAdsSettings settings;
  Zel::CrossAdsSettings stored;
  std::string listUrl;
  std::shared_ptr<ServicesTest::FakeAnalytics> analytics;
  std::vector<std::string> opened;
};

}  // namespace CrossPromoTest
