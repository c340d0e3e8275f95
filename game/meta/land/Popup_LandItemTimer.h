#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frame/GameState.h"
#include "game/meta/LandConfig.h"

namespace Zel {

// Shows the time left until a land item's next reward, once a second in real time, and closes
// itself when the reward is due.
class Popup_LandItemTimer : public Lumora::GameState {
 public:
  Engine::Ref<Engine::UI::Text> timer;
  Engine::Ref<Engine::UI::Button> back;
  Engine::Ref<Engine::UI::Button> backBackground;
  ZEL_FIELDS(Lumora::GameState, timer, back, backBackground)

  LandConfig::Item::Upgrade upgrade;
  int32_t timerId = -1;

  void Setup(const LandConfig::Item::Upgrade& level, int32_t itemTimerId);
  // Days, hours, minutes and seconds ("0d 0h 2m 5s"); from one hour to a day the days are left
  // out ("1h 2m 5s").
  static std::string TimerText(int seconds);

  void OnStart() override;

 private:
  Engine::Routine Countdown();
};

}  // namespace Zel
