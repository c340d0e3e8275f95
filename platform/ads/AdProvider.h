#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "platform/morvel/OvaMorvel.h"
#include "services/ad/Ad.h"

namespace Morvel {

// The ad provider on the SDK bridge: one slot per ad type, kept loaded by a once-per-second pass,
// shows only from a loaded slot, and turns the SDK's events into exactly one callback per show.
// SDK events (from any thread) only mark a slot; a pump on the main loop delivers the callbacks
// every 0.1 s of real time.
class AdProvider : public Engine::Component, public Infrastructure::Ad::IProvider {
 public:
  enum class AdState : int32_t { Empty = 0, Loading = 1, Ready = 2 };

  // One slot. Its flags are atomics with sequentially consistent access; every change other than
  // a plain read of the state is made under the slot's own lock.
  class AdInfo {
   public:
    AdState State() const { return state_.load(); }
    void SetState(AdState state);
    void SetRewarded(bool rewarded);
    bool Rewarded() const { return rewarded_.load(); }
    int32_t CallFrame() const { return callFrame_.load(); }
    void Reset(std::function<void(bool)> onClose, std::function<void()> onFailed);
    // Records the show's outcome; delivered by the `passes`-th Invoke after it (the second by
    // default). A later Call (a reward after the close) shortens the wait again.
    void Call(bool failed, int32_t passes = 2);
    void Invoke();

   private:
    std::mutex mutex_;
    std::atomic<AdState> state_{AdState::Empty};
    std::atomic<int32_t> callFrame_{-1};
    std::atomic<bool> rewarded_{false};
    std::function<void(bool)> onClose_;
    std::function<void()> onFailed_;
  };

  // Pump passes a rewarded close without its reward waits for the reward event: networks send
  // it after the close now and then, and a watched ad must pay.
  static constexpr int32_t kRewardGracePasses = 20;

  AdInfo interstitial;
  AdInfo rewareded;
  AdInfo banner;

  void ShowInterstitial(std::function<void(bool)> OnClose, std::function<void()> OnFailed) override;
  void ShowRewarded(std::function<void(bool)> OnClose, std::function<void()> OnFailed) override;
  void ShowBanner(std::function<void(bool)> OnShow, std::function<void()> OnFailed) override;
  void HideBanner() override;
  std::string ToString() const override { return "Morvel.AdProvider"; }

  // The SDK's ad events as the handlers installed before the first frame take them; public so
  // that they can be raised from any thread.
  void HandleLoaded(OvaMorvel::AdType type);
  void HandleLoadFailed(OvaMorvel::AdType type);
  void HandleShowed(OvaMorvel::AdType type);
  void HandleClosed(OvaMorvel::AdType type);
  void HandleRewarded(OvaMorvel::AdType type);
  void HandleShowFailed(OvaMorvel::AdType type);

  void OnStart() override;

  // Start-up, after the first scene has loaded: the hidden "AdProvider" object with this
  // component, installed with Ad.Initialize.
  static void InstallProvider();

 private:
  AdInfo* SlotOf(OvaMorvel::AdType type);
  Engine::Routine KeepLoaded();
  Engine::Routine Pump();
};

}  // namespace Morvel
