#include "game/meta/inventory/UIInventory.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "frame/AudioManager.h"
#include "frame/GameManager.h"
#include "game/data/Profile.h"
#include "game/data/factory/Factory.h"
#include "game/meta/Inventory.h"
#include "game/meta/inventory/Popup_InventoryReward.h"

namespace Zel {

std::string UIInventory::PercentText(float value) {
  // 0.4 x 100 lands a hair above 40 in floating point; that must still read 40.
  const double scaled = static_cast<double>(value) * 100.0;
  return std::to_string(static_cast<int>(std::ceil(scaled - 1e-4))) + "%";
}

void UIInventory::OnStart() {
  if (!Inventory::Exist()) {
    GetSceneObject()->SetActive(false);
    return;
  }
  if (Inventory::IsReady()) {
    // Shown once the bar has filled up to the step's target.
    if (auto* popup = Lumora::GameManager::OpenPopup<Popup_InventoryReward>()) {
      popup->Setup(
          [self = Engine::Ref<UIInventory>(this)] {
            if (self) self->Init();
          },
          delay + fillDuration);
    }
  }
  Init();
  StartRoutine(Fill());
}

void UIInventory::Init() {
  if (!Inventory::Exist()) {
    GetSceneObject()->SetActive(false);
    return;
  }
  goalPercent = Inventory::PercentToNext(Profile::InventoryStep(), Profile::WinCount());
}

void UIInventory::Show(float value) {
  if (filler) filler->fillAmount = value;
  if (percentText) percentText->text = PercentText(lastPercent);
}

Engine::Routine UIInventory::Fill() {
  if (lastPercent == -1 || lastPercent >= goalPercent) {
    lastPercent = goalPercent;
  } else {
    Show(lastPercent);
    co_await Engine::WaitRealSeconds(delay);
  }
  Lumora::AudioManager::PlaySound(Factory::Sounds().inventoryProgress);
  float elapsed = 0;
  for (;;) {
    const float dt = Engine::Time::UnscaledDeltaTime();
    if (goalPercent < lastPercent) {
      lastPercent = goalPercent;
    } else {
      const float gap = goalPercent - lastPercent;
      const float left = fillDuration - elapsed;
      // Paced to arrive when the fill time is up; past it the bar simply stands at the goal.
      const float step = left > dt ? dt * gap / left : gap;
      lastPercent = std::min(goalPercent, lastPercent + step);
    }
    lastPercent = std::clamp(lastPercent, 0.0f, 1.0f);
    Show(lastPercent);
    elapsed += dt;
    co_await Engine::NextFrame();
  }
}

}  // namespace Zel
