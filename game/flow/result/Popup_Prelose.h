#pragma once
#include <functional>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "frame/GameState.h"

namespace Zel {

// Offers to keep racing after a loss for a rewarded ad, with a real-time countdown bar.
class Popup_Prelose : public Lumora::GameState {
 public:
  Engine::Ref<Engine::UI::Image> progress;
  Engine::Ref<Engine::UI::Button> adButton;
  Engine::Ref<Engine::UI::Button> nothankButton;  // may be absent
  ZEL_FIELDS(Lumora::GameState, progress, adButton, nothankButton)

  float timer = 0;  // seconds left
  std::function<void(bool)> callbackFunc;

  Popup_Prelose* Setup(std::function<void(bool keepmove)> callback);
  // Ends the popup and reports keepmove; runs once.
  void Close(bool keepmove);
  void Back() override;

  void OnStart() override;
  void OnFrame() override;

  // Whether the countdown runs (it stops while an ad is showing).
  bool Counting() const { return counting_; }

 private:
  void ShowAd();
  void OnAdResult(bool completed);
  float Length() const;

  bool counting_ = false;
  bool closed_ = false;
};

}  // namespace Zel
