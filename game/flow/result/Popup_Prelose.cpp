/*
 * Runs the offer to keep racing until it ends in one answer. The countdown, the refusal button and
 * the back action answer false, and only a completed ad answers true. All of them go through
 * Close, which reports once. Showing an ad pauses the countdown, and an unfinished ad resumes it
 * from the time left.
 */
#include "game/flow/result/Popup_Prelose.h"

#include "frame/ui/UiShowHide.h"

#include <limits>

#include "engine/core/Time.h"
#include "frame/UiEx.h"
#include "game/data/factory/Factory.h"
#include "game/flow/result/ResultFeedback.h"
#include "services/config/Config.h"

namespace Zel {

namespace {

Infrastructure::Ad::Place& LosingPlace() {
  return Infrastructure::Config::AdPlaces().campaignLosing;
}

}  // namespace

// The ad place's reward number serves here as the countdown's length in seconds.
float Popup_Prelose::Length() const {
  return static_cast<float>(LosingPlace().reward);
}

Popup_Prelose* Popup_Prelose::Setup(std::function<void(bool keepmove)> callback) {
  callbackFunc = std::move(callback);
  timer = Length();
  Engine::Ref<Popup_Prelose> self = this;
  if (adButton)
    adButton->onClick.Add([self] {
      if (self) self->ShowAd();
    });
  if (nothankButton)
    nothankButton->onClick.Add([self] {
      if (self) self->Back();
    });
  counting_ = true;
  return this;
}

void Popup_Prelose::OnStart() {
  Lumora::UiShowHide::ShowAll(&GetTransform());
}

void Popup_Prelose::OnFrame() {
  if (!counting_ || closed_) return;
  // Unscaled time keeps the countdown going when the game's time scale is zero.
  timer -= Engine::Time::UnscaledDeltaTime();
  if (timer > 0) {
    // A place without a length shows an empty bar rather than dividing by zero.
    if (progress) Lumora::ImageEx::SetFillAmount(*progress, Length() > 0 ? timer : 0, Length());
  } else {
    Close(false);
  }
}

void Popup_Prelose::ShowAd() {
  // A stopped countdown also means that an ad is already showing or that Setup has not run.
  if (closed_ || !counting_) return;
  counting_ = false;
  if (adButton) Lumora::ButtonEx::SetInteractable(*adButton, false);
  Engine::Ref<Popup_Prelose> self = this;
  Infrastructure::Ad::ShowRewarded(LosingPlace(), [self](bool completed) {
    if (self) self->OnAdResult(completed);
  });
}

void Popup_Prelose::OnAdResult(bool completed) {
  // The popup may have been closed while the ad ran; its result is then dropped.
  if (closed_) return;
  if (!completed) {
    // The timer was not changed during the ad, so a player with 3 seconds left gets those 3
    // seconds back.
    counting_ = true;
    if (adButton) Lumora::ButtonEx::SetInteractable(*adButton, true);
    return;
  }
  timer = std::numeric_limits<float>::max();
  Close(true);
  ResultFeedback::Play(Factory::Sounds().videoRewarded);
}

void Popup_Prelose::Close(bool keepmove) {
  if (closed_) return;
  // Set before the callback, so a call to Close from inside it does nothing.
  closed_ = true;
  counting_ = false;
  GameState::Back();
  if (callbackFunc) callbackFunc(keepmove);
}

void Popup_Prelose::Back() {
  Close(false);
}

}  // namespace Zel
