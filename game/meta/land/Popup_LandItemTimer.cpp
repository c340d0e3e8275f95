/*
 * Counts down to a land item's reward by asking the timer service at each tick rather than keeping
 * a count of its own, so late ticks do not add up. Setup must have stored the timer id before the
 * countdown begins, or the routine ends at once.
 */
#include "game/meta/land/Popup_LandItemTimer.h"

#include <algorithm>

#include "frame/OnlineTimer.h"
#include "frame/ui/UiShowHide.h"

namespace Zel {

// Negative input counts as 0 and reads "0d 0h 0m 0s"; 90061 reads "1d 1h 1m 1s".
std::string Popup_LandItemTimer::TimerText(int seconds) {
  const int t = std::max(0, seconds);
  const int days = t / 86400, hours = t % 86400 / 3600, minutes = t % 3600 / 60, secs = t % 60;
  std::string hms =
      std::to_string(hours) + "h " + std::to_string(minutes) + "m " + std::to_string(secs) + "s";
  if (t >= 86400 || t < 3600) return std::to_string(days) + "d " + hms;
  return hms;
}

void Popup_LandItemTimer::Setup(const LandConfig::Item::Upgrade& level, int32_t itemTimerId) {
  upgrade = level;
  timerId = itemTimerId;
  Lumora::UiShowHide::ShowAll(&GetTransform());
}

void Popup_LandItemTimer::OnStart() {
  for (auto* button : {back.Get(), backBackground.Get()})
    if (button)
      button->onClick.Add([self = Engine::Ref<Popup_LandItemTimer>(this)] {
        if (self) self->Back();
      });
  StartRoutine(Countdown());
}

Engine::Routine Popup_LandItemTimer::Countdown() {
  // Not set up for an item: nothing to count (and no timer is made up for id -1).
  if (timerId < 0) co_return;
  while (true) {
    const int left =
        Lumora::Online::Timer::GetRemainSeconds(timerId, static_cast<float>(upgrade.rewardDelay));
    if (timer) timer->text = TimerText(left);
    co_await Engine::WaitRealSeconds(1);
    // left was read before the wait, so a 1 has run out by now.
    if (left <= 1) {
      Back();
      co_return;
    }
  }
}

}  // namespace Zel
