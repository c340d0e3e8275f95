/*
 * Keeps one interstitial, one rewarded ad and one banner loaded, and reports how each show ended.
 * KeepLoaded requests an ad for every Empty slot, and the SDK events move the slot from Loading to
 * Ready or back to Empty. A show stores its callbacks in the slot; an event then starts a
 * countdown, and Pump runs the callback when it reaches zero. Events may come from another thread,
 * so the slot's mutex guards callbacks and countdown.
 */
#include "platform/ads/AdProvider.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace Morvel {

using AdType = OvaMorvel::AdType;

void AdProvider::AdInfo::SetState(AdState state) {
  std::lock_guard<std::mutex> lock(mutex_);
  state_.store(state);
}

void AdProvider::AdInfo::SetRewarded(bool rewarded) {
  std::lock_guard<std::mutex> lock(mutex_);
  rewarded_.store(rewarded);
}

void AdProvider::AdInfo::Reset(std::function<void(bool)> onClose, std::function<void()> onFailed) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Any negative count means that no outcome is waiting; Invoke leaves it as it is.
  callFrame_.store(-2);
  rewarded_.store(false);
  onClose_ = std::move(onClose);
  onFailed_ = std::move(onFailed);
}

void AdProvider::AdInfo::Call(bool failed, int32_t passes) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Dropping the opposite callback ensures that one show never reports both a close and a failure.
  if (failed)
    onClose_ = nullptr;
  else
    onFailed_ = nullptr;
  // An outcome already waiting is never pushed further away.
  const int32_t now = callFrame_.load();
  callFrame_.store(now > 0 ? std::min(now, passes) : passes);
}

void AdProvider::AdInfo::Invoke() {
  std::function<void(bool)> onClose;
  std::function<void()> onFailed;
  bool rewarded = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // With 2 passes, the first Invoke goes to 1 and returns, and the second reaches 0 and
    // delivers. The next one goes to -1, where the count rests.
    if (callFrame_.load() >= 0) callFrame_.fetch_sub(1);
    if (callFrame_.load() != 0) return;
    // Taken out under the lock, so that an event from another thread cannot swap them while
    // they run; they run after the lock is released.
    onClose = std::move(onClose_);
    onFailed = std::move(onFailed_);
    onClose_ = nullptr;
    onFailed_ = nullptr;
    rewarded = rewarded_.load();
  }
  // A callback may start another show, whose Reset locks the same mutex; holding it here would
  // deadlock.
  if (onClose) onClose(rewarded);
  if (onFailed) onFailed();
}

AdProvider::AdInfo* AdProvider::SlotOf(AdType type) {
  switch (type) {
    case AdType::Interstitial:
      return &interstitial;
    case AdType::Rewarded:
      return &rewareded;
    case AdType::Banner:
      return &banner;
    case AdType::Null:
      break;
  }
  return nullptr;
}

void AdProvider::ShowInterstitial(std::function<void(bool)> OnClose,
                                  std::function<void()> OnFailed) {
  if (interstitial.State() == AdState::Ready) {
    // Reset comes before the SDK call, since an event raised during that call would otherwise have
    // its countdown wiped.
    interstitial.Reset(std::move(OnClose), std::move(OnFailed));
    OvaMorvel::Ad::ShowInterstitial();
  } else if (OnFailed) {
    OnFailed();
  }
}

void AdProvider::ShowRewarded(std::function<void(bool)> OnClose, std::function<void()> OnFailed) {
  if (rewareded.State() == AdState::Ready) {
    rewareded.SetRewarded(false);
    rewareded.Reset(std::move(OnClose), std::move(OnFailed));
    OvaMorvel::Ad::ShowRewarded();
  } else if (OnFailed) {
    OnFailed();
  }
}

void AdProvider::ShowBanner(std::function<void(bool)> OnShow, std::function<void()> OnFailed) {
  if (banner.State() != AdState::Ready) return;
  banner.Reset(std::move(OnShow), std::move(OnFailed));
  OvaMorvel::Ad::ShowBanner();
}

void AdProvider::HideBanner() {
  // A shown banner keeps its Ready state, so this is what lets KeepLoaded request the next one.
  banner.SetState(AdState::Empty);
  OvaMorvel::Ad::HideBanner();
}

void AdProvider::HandleLoaded(AdType type) {
  if (AdInfo* slot = SlotOf(type)) slot->SetState(AdState::Ready);
}

void AdProvider::HandleLoadFailed(AdType type) {
  if (AdInfo* slot = SlotOf(type)) slot->SetState(AdState::Empty);
}

void AdProvider::HandleShowed(AdType type) {
  // For a banner, appearing is the outcome, and its onShow sits in the slot's close callback. The
  // other types are used up once shown, so KeepLoaded can fetch a replacement while the ad is
  // still on screen.
  if (type == AdType::Banner)
    banner.Call(false);
  else if (AdInfo* slot = SlotOf(type))
    slot->SetState(AdState::Empty);
}

void AdProvider::HandleClosed(AdType type) {
  if (type == AdType::Interstitial) interstitial.Call(false);
  // The reward event can follow the close. Without a reward yet, the longer grace count leaves
  // time for it; if none comes, onClose gets false.
  if (type == AdType::Rewarded)
    rewareded.Call(false, rewareded.Rewarded() ? 2 : kRewardGracePasses);
}

void AdProvider::HandleRewarded(AdType type) {
  if (type != AdType::Rewarded) return;
  // Set before Call, so that Pump cannot deliver between the two steps and report a missing
  // reward.
  rewareded.SetRewarded(true);
  rewareded.Call(false);
}

void AdProvider::HandleShowFailed(AdType type) {
  if (AdInfo* slot = SlotOf(type)) slot->Call(true);
}

void AdProvider::OnStart() {
  StartRoutine(KeepLoaded());
}

Engine::Routine AdProvider::KeepLoaded() {
  // The handlers outlive nothing: they reach the provider through a weak reference.
  Engine::Ref<AdProvider> self(this);
  auto on = [self](void (AdProvider::*handler)(AdType)) {
    return [self, handler](AdType type) {
      if (AdProvider* p = self.Get()) (p->*handler)(type);
    };
  };
  // Handlers are in place before the first request, so no load event is missed.
  OvaMorvel::Events::OnAdLoaded = on(&AdProvider::HandleLoaded);
  OvaMorvel::Events::OnAdLoadFailed = on(&AdProvider::HandleLoadFailed);
  OvaMorvel::Events::OnAdShowed = on(&AdProvider::HandleShowed);
  OvaMorvel::Events::OnAdClosed = on(&AdProvider::HandleClosed);
  OvaMorvel::Events::OnAdRewarded = on(&AdProvider::HandleRewarded);
  OvaMorvel::Events::OnAdShowFailed = on(&AdProvider::HandleShowFailed);

  // Started first because the loop below never ends.
  StartRoutine(Pump());

  struct Load {
    AdInfo AdProvider::*slot;
    void (*request)();
    const char* name;
  };
  static const Load kLoads[] = {
      {&AdProvider::interstitial, &OvaMorvel::Ad::LoadInterstitial, "interstitial"},
      {&AdProvider::rewareded, &OvaMorvel::Ad::LoadRewarded, "rewarded"},
      {&AdProvider::banner, &OvaMorvel::Ad::LoadBanner, "banner"},
  };
  for (;;) {
    for (const Load& l : kLoads) {
      AdInfo& slot = this->*l.slot;
      if (slot.State() != AdState::Empty) continue;
      // Marked before the request: an ad reported as loaded during the request sets Ready, which a
      // later write of Loading would overwrite.
      slot.SetState(AdState::Loading);
      try {
        l.request();
      } catch (const std::exception& e) {
        // The loop must keep running; the slot is tried again at the next pass.
        slot.SetState(AdState::Empty);
        Engine::Log::Error(std::string("[Ad] Loading a ") + l.name + " ad failed: " + e.what());
      }
    }
    // Also the pause between retries: a failed load leaves its slot Empty and is requested again
    // about a second later.
    co_await Engine::WaitRealSeconds(1.0);
  }
}

Engine::Routine AdProvider::Pump() {
  for (;;) {
    for (AdInfo* slot : {&banner, &rewareded, &interstitial}) {
      try {
        slot->Invoke();
      } catch (const std::exception& e) {
        // A failing ad callback must not stop the deliveries of every later show.
        Engine::Log::Error(std::string("[Ad] Ad callback failed: ") + e.what());
      }
    }
    // One pass takes about 0.1 s, which is the unit of the countdowns given to Call.
    co_await Engine::WaitRealSeconds(0.1);
  }
}

}  // namespace Morvel
