#pragma once
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "engine/bridge/JavaInstance.h"
#include "sim/SimSettings.h"

namespace Sim {

// The stand-in SDK's "ad" object: each type loads after its latency and fills with its chance;
// a shown ad ends watched, closed early or failed to show, as the settings say. A watched rewarded
// ad sends its reward before its close. Answers go to the "Morvel" object as messages.
class MorvelAds : public Engine::JavaInstance, public std::enable_shared_from_this<MorvelAds> {
 public:
  struct Slot {
    bool loading = false;
    bool loaded = false;
    int loads = 0;  // load requests that started a load
    int shows = 0;
  };
  // Draws the ads in a window: a shown full-screen ad as the "TEST AD" panel, which calls
  // done(watched) when it ends, and the banner strip. Headless there is none and ads end after
  // their configured time.
  class Presenter {
   public:
    virtual ~Presenter() = default;
    virtual void ShowFullScreen(const std::string& type, double seconds,
                                std::function<void(bool watched)> done) = 0;
    virtual void SetBannerVisible(bool visible) = 0;
  };

  MorvelAds(const SimSettings& settings, std::mt19937_64& random)
      : settings_(settings), random_(random) {}
  std::string ClassName() const override { return "co.ovaworks.morvel.AdProvider"; }
  Engine::JavaValue Call(const std::string& method, const Engine::JavaArgs& args) override;

  Slot interstitial, rewarded, banner;
  bool bannerVisible = false;
  bool fullScreenShowing = false;
  std::shared_ptr<Presenter> presenter;

 private:
  void Load(Slot& slot, const std::string& type, const AdSettings& s);
  void Show(Slot& slot, const std::string& type, const AdSettings& s);
  void End(const std::string& type, bool watched);
  bool Fills(const AdSettings& s);

  const SimSettings& settings_;
  std::mt19937_64& random_;
};

}  // namespace Sim
