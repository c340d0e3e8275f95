/*
 * Shows the won gems, or the empty content for zero or less, after a delay. Setup has to run
 * before the popup starts, because the routine begun there reads the delay once.
 */
#include "game/flow/chest/Popup_Rewards.h"

#include <string>

#include "engine/core/Routine.h"
#include "frame/ui/UiShowHide.h"

namespace Zel {

Popup_Rewards* Popup_Rewards::Setup(int gems, float showDelay) {
  const bool empty = gems <= 0;
  if (emptyContent) emptyContent->SetActive(empty);
  if (gemsContent) gemsContent->SetActive(!empty);
  if (!empty && gemsLabel) gemsLabel->text = "+" + std::to_string(gems);
  delay = showDelay;
  return this;
}

void Popup_Rewards::OnStart() {
  StartRoutine(ShowLater());
}

Engine::Routine Popup_Rewards::ShowLater() {
  co_await Engine::WaitSeconds(delay);
  Lumora::UiShowHide::ShowAll(&GetTransform());
}

}  // namespace Zel
