/*
 * Simulates an ad SDK. Call maps a method name to a slot, a type name and that type's settings,
 * then hands them to Load or Show. Load marks the slot as loading and decides the outcome once the
 * latency has passed; Show needs a loaded slot, and a full-screen ad uses it up and holds
 * fullScreenShowing until End. Load and Show pass their answers to SimScheduler, even with a delay
 * of 0, instead of sending them inline.
 */
#include "sim/morvel/MorvelAds.h"

#include "engine/bridge/Bridge.h"
#include "sim/SimScheduler.h"

namespace Sim {

namespace {
void Answer(const std::string& method, const std::string& type) {
  Engine::Bridge::SendMessage("Morvel", method, type);
}
}  // namespace

Engine::JavaValue MorvelAds::Call(const std::string& method, const Engine::JavaArgs& args) {
  // The member pointers let one static table serve any MorvelAds object: they are resolved against
  // this object and its settings_ at the call.
  struct Entry {
    const char* name;
    Slot MorvelAds::*slot;
    const char* type;
    AdSettings SimSettings::*settings;
    bool load;
  };
  static const Entry kEntries[] = {
      {"loadInterstitialAd", &MorvelAds::interstitial, "Interstitial", &SimSettings::interstitial,
       true},
      {"showInterstitialAd", &MorvelAds::interstitial, "Interstitial", &SimSettings::interstitial,
       false},
      {"loadRewardedAd", &MorvelAds::rewarded, "Rewarded", &SimSettings::rewarded, true},
      {"showRewardedAd", &MorvelAds::rewarded, "Rewarded", &SimSettings::rewarded, false},
      {"loadBannerAd", &MorvelAds::banner, "Banner", &SimSettings::banner, true},
      {"showBannerAd", &MorvelAds::banner, "Banner", &SimSettings::banner, false},
  };
  for (const Entry& e : kEntries) {
    if (method != e.name) continue;
    Engine::JavaArg::Expect(args, 0, e.name);
    if (e.load)
      Load(this->*e.slot, e.type, settings_.*e.settings);
    else
      Show(this->*e.slot, e.type, settings_.*e.settings);
    return {};
  }
  if (method == "hideBannerAd") {
    Engine::JavaArg::Expect(args, 0, "hideBannerAd");
    bannerVisible = false;
    // Hiding uses up the banner, so showBannerAd fails until a load has filled the slot again.
    banner.loaded = false;
    if (presenter) presenter->SetBannerVisible(false);
    return {};
  }
  return JavaInstance::Call(method, args);
}

bool MorvelAds::Fills(const AdSettings& s) {
  // Rates at or beyond 0 and 1 are settled without a draw, so the shared generator advances only
  // for rates in between. With 0.3, a draw of 0.25 fills and 0.3 does not.
  if (!settings_.network || s.fillRate <= 0) return false;
  if (s.fillRate >= 1) return true;
  return std::uniform_real_distribution<double>(0, 1)(random_) < s.fillRate;
}

void MorvelAds::Load(Slot& slot, const std::string& type, const AdSettings& s) {
  // An ad already waiting is reported again without counting a load or risking a new fill
  // decision.
  if (slot.loaded) {
    SimScheduler::Get().After(0, [type] { Answer("OnAdLoaded", type); });
    return;
  }
  if (slot.loading) return;  // the load in flight answers
  slot.loading = true;
  ++slot.loads;
  // The fill is decided when the delay ends, so the network setting of that moment counts, not the
  // one at the request.
  SimScheduler::Get().After(s.loadSeconds, [this, &slot, type, &s] {
    slot.loading = false;
    if (Fills(s)) {
      slot.loaded = true;
      Answer("OnAdLoaded", type);
    } else {
      Answer("OnAdFailedToLoad", type);
    }
  });
}

void MorvelAds::Show(Slot& slot, const std::string& type, const AdSettings& s) {
  bool fullScreen = type != "Banner";
  if (!slot.loaded || (fullScreen && fullScreenShowing) || s.outcome == "failed") {
    // Only the configured failure uses up a full-screen ad; one refused because another is showing
    // stays loaded for a later try.
    if (s.outcome == "failed" && fullScreen) slot.loaded = false;
    SimScheduler::Get().After(0, [type] { Answer("OnAdFailedToShow", type); });
    return;
  }
  ++slot.shows;
  if (!fullScreen) {
    bannerVisible = true;
    if (presenter) presenter->SetBannerVisible(true);
    SimScheduler::Get().After(0, [] { Answer("OnAdShowed", "Banner"); });
    return;
  }
  slot.loaded = false;
  fullScreenShowing = true;
  bool watched = s.outcome != "closed";
  // Used only without a presenter: with showSeconds 30 and closeEarlySeconds 5, "closed" ends the
  // ad after 5 seconds and other outcomes after 30. A presenter gets showSeconds and reports by
  // itself whether the ad was watched.
  double seconds = watched ? s.showSeconds : s.closeEarlySeconds;
  SimScheduler::Get().After(0, [type] { Answer("OnAdShowed", type); });
  if (presenter) {
    // The panel may outlive this phone (a test or a restart installs a new one).
    std::weak_ptr<MorvelAds> weak = weak_from_this();
    presenter->ShowFullScreen(type, s.showSeconds, [weak, type](bool w) {
      if (auto self = weak.lock()) self->End(type, w);
    });
  } else {
    SimScheduler::Get().After(seconds, [this, type, watched] { End(type, watched); });
  }
}

void MorvelAds::End(const std::string& type, bool watched) {
  // Cleared before the messages go out, so a handler that shows the next ad is not refused because
  // of this one.
  fullScreenShowing = false;
  if (watched && type == "Rewarded") Answer("OnAdRewarded", type);
  Answer("OnAdClosed", type);
}

}  // namespace Sim
