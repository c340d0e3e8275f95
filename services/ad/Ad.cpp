/*
 * Decides whether an ad may show at a place and hands the request to the one installed provider.
 * The show calls lead to ShowInternal, which checks level, interstitial pacing and the place's
 * pattern in that order, reports to analytics and answers through the caller's callback. The
 * provider, banner flag, subscriptions and last interstitial time sit in one state that Uninstall
 * replaces as a whole. Initialize ties ApplyRemoteConfig to the end of loading and to later remote
 * renewals, so new levels and pacing reach the configuration.
 */
#include "services/ad/Ad.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/ProcessReset.h"
#include "engine/core/Time.h"
#include "engine/reflect/Json.h"
#include "services/analytics/Analytics.h"
#include "services/config/Config.h"
#include "services/loader/Loader.h"
#include "services/profile/Profile.h"

namespace Infrastructure {

namespace {
struct State {
  std::shared_ptr<Ad::IProvider> provider;
  bool bannerShowed = false;
  Loader::SubscriptionId remoteStep = 0;
  Analytics::RenewalId renewal = 0;
  double lastInterstitialClosed = -1;  // unscaled game seconds; below 0: none yet
};
// Built on first use, so it is ready even for code that runs during static initialization.
State& S() {
  static State s;
  return s;
}

// Runs a provider call; an error it raises is logged and reported as a failure.
template <class F>
void AskProvider(F&& call, const std::function<void()>& failed) {
  try {
    // Needs an installed provider: HideBanner and ShowInternal test for one before coming here.
    call(*S().provider);
  } catch (const std::exception& e) {
    Engine::Log::Error(std::string("[Ad] ") + e.what());
    failed();
  } catch (...) {
    Engine::Log::Error("[Ad] unknown error from the ad provider");
    failed();
  }
}
}  // namespace

std::function<bool(const Ad::Place&)> Ad::OnValidateAdPlace;
std::function<void(const Ad::Place&)> Ad::OnRewardedClosedEarly;

bool Ad::Place::IsActive() const {
  // The empty test also guards the remainder below against a division by zero.
  if (!VerifyAdPlace(*this) || active.empty()) return false;
  // The unsigned cast keeps the position in range even for a negative Index. With 4 elements,
  // Index 5 reads element 1.
  const auto at = static_cast<size_t>(static_cast<uint32_t>(Index)) % active.size();
  return active[at] > 0;
}

void Ad::Initialize(std::shared_ptr<IProvider> adProvider) {
  // The first provider stays until Uninstall, so the two subscriptions below are made once per
  // install.
  if (!adProvider || S().provider) return;
  S().provider = std::move(adProvider);
  Engine::Log::Info("[Ad] Initialized with Ad provider: " + S().provider->ToString());
  S().remoteStep = Loader::SubscribeLoadCompleted([] { ApplyRemoteConfig(); });
  S().renewal = Analytics::SubscribeRemoteConfigRenewed([] { ApplyRemoteConfig(); });
}

Ad::IProvider* Ad::Provider() {
  return S().provider.get();
}

bool Ad::VerifyAdPlace(const Place& adplace) {
  if (OnValidateAdPlace) return OnValidateAdPlace(adplace);
  const AdPlaces& places = Config::AdPlaces();
  int32_t minLevel = 0;
  switch (adplace.type) {
    case Type::Interstitial:
      minLevel = places.interstitialMinLevel;
      break;
    case Type::Rewarded:
      minLevel = places.rewardedMinLevel;
      break;
    case Type::Banner:
      minLevel = places.bannerMinLevel;
      break;
    default:
      return false;
  }
  // With a minimum of 0, level 1 passes and level 0 does not.
  return Profile::Level() > minLevel;
}

void Ad::ShowInterstitial(Place& adPlace, Callback callback) {
  if (adPlace.type != Type::Interstitial) {
    Engine::Log::Error("Type mismatch on Ad.ShowInterstitial(" + adPlace.ToString() + ")!");
    return;
  }
  ShowInternal(adPlace, std::move(callback));
}

void Ad::ShowRewarded(Place& adPlace, Callback callback) {
  if (adPlace.type != Type::Rewarded) {
    Engine::Log::Error("Type mismatch on Ad.ShowRewarded(" + adPlace.ToString() + ")!");
    return;
  }
  ShowInternal(adPlace, std::move(callback));
}

void Ad::ShowBanner(Place& adPlace) {
  if (Config::DebugMode() || S().bannerShowed) return;
  if (adPlace.type != Type::Banner) {
    Engine::Log::Error("Type mismatch on Ad.ShowBanner(" + adPlace.ToString() + ")!");
    return;
  }
  // One banner request stands per session: the provider reports a shown banner without a
  // success value, so the flag is set when the provider is asked and only its failure (or
  // HideBanner) clears it.
  ShowInternal(
      adPlace, [](bool) {}, [] { S().bannerShowed = true; }, [] { S().bannerShowed = false; });
}

void Ad::Show(Place& adPlace, Callback callback) {
  ShowInternal(adPlace, std::move(callback));
}

void Ad::HideBanner() {
  // Cleared even without a provider, so the next ShowBanner may ask again.
  S().bannerShowed = false;
  if (S().provider) AskProvider([](IProvider& p) { p.HideBanner(); }, [] {});
}

bool Ad::BannerShowed() {
  return S().bannerShowed;
}

bool Ad::InterstitialPaced() {
  const AdPlaces& places = Config::AdPlaces();
  // A setting of 0 or less holds interstitials back for the whole first session, whatever the
  // cool-down says.
  if (places.interstitialFirstSession <= 0 && Profile::IsFirstSession()) return true;
  const double last = S().lastInterstitialClosed;
  // With a cool-down of 90 and an ad closed at 100, a request at 150 is held back and one at 190
  // goes through. While none has closed, last is -1 and there is no wait.
  return places.interstitialCooldown > 0 && last >= 0 &&
         Engine::Time::UnscaledTime() - last < places.interstitialCooldown;
}

void Ad::ShowInternal(Place& adPlace, Callback callback, std::function<void()> asked,
                      std::function<void()> failedHook) {
  auto answer = [callback](bool shown) {
    if (callback) callback(shown);
  };
  if (!VerifyAdPlace(adPlace)) {
    answer(false);
    return;
  }
  // Held back by the pacing: the place's pattern is not stepped, as for a level too low.
  if (adPlace.type == Type::Interstitial && InterstitialPaced()) {
    answer(false);
    return;
  }
  // Read before the step below: a pattern of {1, 0} shows the first request, refuses the second
  // and shows the third. Index must move on a refused turn too, or the place would stay stuck on
  // its 0.
  const bool active = adPlace.IsActive();
  ++adPlace.Index;
  if (!active) {
    answer(false);
    return;
  }
  // The callbacks come later: keep what they report, not a reference into a configuration
  // that may have been replaced by then.
  const Place place = adPlace;
  Analytics::Ad::Request(place);
  if (!S().provider) {
    // Nobody will ever answer: say so now instead of leaving the caller waiting.
    Engine::Log::Warning("[Ad] No ad provider installed for " + place.ToString());
    answer(false);
    return;
  }
  auto closed = [place, answer](bool success) {
    // The cool-down counts from the moment the ad closes, not from when it was asked for, and
    // whatever result the provider reports.
    if (place.type == Type::Interstitial) S().lastInterstitialClosed = Engine::Time::UnscaledTime();
    Analytics::Ad::Succeed(place);
    answer(success);
    if (!success && place.type == Type::Rewarded && OnRewardedClosedEarly)
      OnRewardedClosedEarly(place);
  };
  // The hook runs before the answer, so state such as the banner flag is already cleared when the
  // caller hears of the failure.
  std::function<void()> failed = [place, answer, failedHook] {
    Analytics::Ad::Failed(place);
    if (failedHook) failedHook();
    answer(false);
  };
  // Must come before the provider call: a failure raised inside that call then clears the banner
  // flag, instead of the flag being set after it.
  if (asked) asked();
  switch (place.type) {
    case Type::Interstitial:
      // The provider gets failed as its callback, and AskProvider calls the same one if the call
      // throws.
      AskProvider([&](IProvider& p) { p.ShowInterstitial(closed, failed); }, failed);
      break;
    case Type::Rewarded:
      AskProvider([&](IProvider& p) { p.ShowRewarded(closed, failed); }, failed);
      break;
    case Type::Banner:
      AskProvider([&](IProvider& p) { p.ShowBanner(closed, failed); }, failed);
      break;
    // Reached only when OnValidateAdPlace accepts a type outside the three; the built-in level
    // rule refuses it earlier.
    default:
      failed();
      break;
  }
}

void Ad::ApplyRemoteConfig() {
  Engine::Log::Info("[Ad] Check advertisement remote config");
  const std::string text = Analytics::RemoteConfig::Get("adplaces", "");
  AdPlaces& current = Config::AdPlaces();
  // A text shorter than 5 characters counts as none, and the separate level keys are read instead.
  if (text.size() >= 5) {
    Engine::Log::Info("[Ad] Remote config -> adplaces received! " + text);
    AdPlaces remote;
    const std::string error = Engine::Json::ReadInto(text, remote);
    if (!error.empty()) {
      // The places stay as they were, and this run does not store them.
      Engine::Log::Error("[Ad] Could not read the remote adplaces: " + error);
      return;
    }
    // Replaces every place along with the levels. Index is not part of the record, so the patterns
    // start again at their first element.
    if (remote.adplaces > 0) current = remote;
  } else {
    // The current value is passed as the default, so without an analytics instance it stays as it
    // is.
    current.bannerMinLevel =
        Analytics::RemoteConfig::Get("ad_banner_minlevel", current.bannerMinLevel);
    current.rewardedMinLevel =
        Analytics::RemoteConfig::Get("ad_rewarded_minlevel", current.rewardedMinLevel);
    current.interstitialMinLevel =
        Analytics::RemoteConfig::Get("ad_interstitial_minlevel", current.interstitialMinLevel);
  }
  // Read after the places, so these two keys can override the pacing that came with the text.
  current.interstitialFirstSession = Analytics::RemoteConfig::Get("ad_interstitial_first_session",
                                                                  current.interstitialFirstSession);
  current.interstitialCooldown =
      Analytics::RemoteConfig::Get("ad_interstitial_cooldown", current.interstitialCooldown);
  Config::Save();
}

void Ad::Uninstall() {
  // Both ids must be used before the state is replaced below; 0 means there is no subscription.
  if (S().remoteStep) Loader::UnsubscribeLoadCompleted(S().remoteStep);
  if (S().renewal) Analytics::UnsubscribeRemoteConfigRenewed(S().renewal);
  S() = State{};
  OnValidateAdPlace = nullptr;
  OnRewardedClosedEarly = nullptr;
}

namespace {
// No ad network installed and places judged by the configuration alone.
void ResetAds() {
  Ad::Uninstall();
  Ad::OnValidateAdPlace = nullptr;
}
const Engine::ResetHook resetHook(Engine::ProcessReset::Layer::Services,
                                  Engine::ProcessReset::Depth::Process, "ads", ResetAds);
}  // namespace

}  // namespace Infrastructure
