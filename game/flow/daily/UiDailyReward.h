#pragma once
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frame/Base.h"
#include "frame/ui/SimpleAnimation.h"

namespace Zel {

// The daily reward button: counts down to the next reward on its online timer, shows the ready
// text when it is due, and on a click either says it is not ready yet or opens the chest and
// restarts the timer.
class UiDailyReward : public Lumora::Base {
 public:
  static constexpr const char* kReadyText = "DAILY REWARD";
  static constexpr const char* kNotReadyText = "not ready yet!";
  static constexpr const char* kPlacement = "dailyreward";
  static constexpr float kClickCooldown = 1;

  Engine::Ref<Engine::UI::Button> button;
  Engine::Ref<Engine::UI::Text> label;
  Engine::Ref<Lumora::SimpleAnimation> animator;
  ZEL_FIELDS(Lumora::Base, button, label, animator)

  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Engine::Routine Countdown();
  void Refresh(int timerId, int interval);
  void Click(int timerId, int interval);
  Engine::RoutineHandle countdown_;
  uint64_t clickId_ = 0;
};

}  // namespace Zel
