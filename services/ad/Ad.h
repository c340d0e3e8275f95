#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/FieldVisitor.h"

namespace Infrastructure {

// The single entry for showing ads: every ad is shown at a named place, checked against the
// player's level and the place's on/off pattern, reported to analytics, and handed to the
// installed provider. Every call is safe without a provider.
class Ad {
 public:
  enum class Type : int32_t { Interstitial = 0, Rewarded = 1, Banner = 2 };

  // One ad place. `Index` counts verified requests in this process and is never stored.
  class Place {
   public:
    Type type = Type::Interstitial;
    std::string name;
    int32_t reward = 5;
    std::vector<int32_t> active{1};
    int32_t Index = 0;

    Place() = default;
    Place(Type placeType, std::string placeName, int patternSize);

    // The level rule holds and the pattern element at Index (wrapping) is greater than 0.
    bool IsActive() const;
    std::string ToString() const;

    ZEL_RECORD(Place, type, name, reward, active)
  };

  // The ad network behind the facade. Each show calls exactly one of its two callbacks, later,
  // on the main loop.
  class IProvider {
   public:
    virtual ~IProvider() = default;
    virtual void ShowInterstitial(std::function<void(bool)> OnClose,
                                  std::function<void()> OnFailed) = 0;
    // OnClose gets true when the reward was earned.
    virtual void ShowRewarded(std::function<void(bool)> OnClose,
                              std::function<void()> OnFailed) = 0;
    virtual void ShowBanner(std::function<void(bool)> OnShow, std::function<void()> OnFailed) = 0;
    virtual void HideBanner() = 0;
    // Text form for the log.
    virtual std::string ToString() const { return "Ad.IProvider"; }
  };

  using Callback = std::function<void(bool)>;

  // Installs the provider once (later calls are ignored) and hooks the remote ad settings to the
  // end of the start sequence.
  static void Initialize(std::shared_ptr<IProvider> adProvider);
  static IProvider* Provider();

  // The level rule: the profile's level is strictly above the minimum for the place's type.
  static bool VerifyAdPlace(const Place& adplace);
  static void ShowInterstitial(Place& adPlace, Callback callback = nullptr);
  static void ShowRewarded(Place& adPlace, Callback callback = nullptr);
  static void ShowBanner(Place& adPlace);
  // Any type; the typed calls are preferred.
  static void Show(Place& adPlace, Callback callback = nullptr);
  static void HideBanner();
  static bool BannerShowed();

  // When set, replaces the level rule of VerifyAdPlace.
  static std::function<bool(const Place&)> OnValidateAdPlace;
  // Told when a rewarded ad was closed before it paid (the game says so to the player).
  static std::function<void(const Place&)> OnRewardedClosedEarly;

  // Applies the "adplaces" remote text (or the three min-level keys) and saves the services
  // configuration; run once when the start sequence completes.
  static void ApplyRemoteConfig();

  // Forgets the provider and the banner state (tests and shutdown).
  static void Uninstall();

  // An interstitial would come too soon: in the first session or within the cool-down after
  // the last one closed (the pacing members of AdPlaces).
  static bool InterstitialPaced();

 private:
  // asked runs when the provider is asked, failedHook when it reports a failure.
  static void ShowInternal(Place& adPlace, Callback callback, std::function<void()> asked = {},
                           std::function<void()> failedHook = {});
};

std::string ToString(Ad::Type type);

}  // namespace Infrastructure
