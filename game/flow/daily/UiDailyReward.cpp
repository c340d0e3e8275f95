/*
 * Runs the daily reward button from one online timer. While the component is enabled, a routine
 * refreshes the label and animation every second, and a click checks the same timer again before
 * it opens the chest. The timer therefore decides both what is shown and what a click does.
 */
#include "game/flow/daily/UiDailyReward.h"

#include "frame/GameManager.h"
#include "frame/OnlineTimer.h"
#include "frame/Popup_Confirm.h"
#include "frame/UiEx.h"
#include "frame/Utils.h"
#include "game/data/Config.h"
#include "game/flow/chest/Popup_Chest.h"

namespace Zel {

using Lumora::Online::Timer;

void UiDailyReward::OnStart() {
  const auto& settings = Config::DailyReward();
  // The click handler keeps copies of both numbers, so a later config change reaches it only when
  // OnStart runs again.
  const int timerId = settings.timerId;
  const int interval = settings.interval;
  if (!button) return;
  Engine::Ref<UiDailyReward> self = this;
  // Drops the handler of an earlier start, so one click does not act twice.
  if (clickId_) button->onClick.Remove(clickId_);
  clickId_ = button->onClick.Add([self, timerId, interval] {
    if (self) self->Click(timerId, interval);
  });
}

void UiDailyReward::OnEnable() {
  countdown_ = StartRoutine(Countdown());
}

void UiDailyReward::OnDisable() {
  // Stopping the old routine keeps a disable and enable pair from leaving two countdowns running.
  if (countdown_) StopRoutine(countdown_);
  countdown_.reset();
}

Engine::Routine UiDailyReward::Countdown() {
  const auto& settings = Config::DailyReward();
  const int timerId = settings.timerId;
  const int interval = settings.interval;
  while (true) {
    Refresh(timerId, interval);
    co_await Engine::WaitSeconds(1);
  }
}

void UiDailyReward::Refresh(int timerId, int interval) {
  const int remaining = Timer::GetRemainSeconds(timerId, static_cast<float>(interval));
  if (remaining <= 0) {
    if (label) label->text = kReadyText;
    if (animator) animator->PlayById(0, true);
  } else {
    if (label) label->text = Lumora::Utils::TimeToString(static_cast<float>(remaining), 0);
    if (animator) animator->Stop();
  }
}

void UiDailyReward::Click(int timerId, int interval) {
  // Asked afresh instead of trusting the label, which can be up to a second old.
  if (Timer::GetRemainSeconds(timerId, static_cast<float>(interval)) > 0) {
    if (auto* popup = Lumora::GameManager::OpenPopup<Lumora::Popup_Confirm>())
      popup->Setup(kNotReadyText, true, false, nullptr);
    return;
  }
  if (button) Lumora::ButtonEx::SetInteractable(*button, false);
  // Restarted before the chest opens, so the next click finds time remaining, whether or not the
  // popup could be opened.
  Timer::Set(timerId, static_cast<float>(interval));
  if (auto* chest = Lumora::GameManager::OpenPopup<Popup_Chest>())
    chest->Setup(Config::DailyReward().reward, kPlacement);
  DelayCall(kClickCooldown, [this] {
    if (button) Lumora::ButtonEx::SetInteractable(*button, true);
  });
}

}  // namespace Zel
