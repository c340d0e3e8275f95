#include "game/meta/inventory/Popup_InventoryReward.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Animation.h"
#include "frame/AudioManager.h"
#include "frame/GameManager.h"
#include "frame/TransformEx.h"
#include "frame/ui/UiShowHide.h"
#include "game/data/Ad.h"
#include "game/data/Config.h"
#include "game/data/factory/Factory.h"
#include "game/meta/Inventory.h"

namespace Zel {

Popup_InventoryReward* Popup_InventoryReward::Setup(std::function<void()> onClose, float wait) {
  onClose_ = std::move(onClose);
  delay = wait;
  if (heroStage) {
    defulatScale = heroStage->GetTransform().LocalScale();
    heroStage->GetTransform().SetLocalScale(glm::vec3(0));
  }
  hero_ = Inventory::GetOne();
  if (heroStage) {
    Lumora::TransformEx::RemoveChildren(heroStage->GetTransform());
    if (hero_ >= 0) {
      try {
        Engine::Animation* model = Factory::Shop::Create(hero_, heroStage.Get());
        Engine::Transform& stage = heroStage->GetTransform();
        if (stage.ChildCount() > 0) stage.GetChild(0)->SetLocalPosition(glm::vec3(0));
        if (model) model->Play(0);
      } catch (const std::exception& e) {
        Engine::Log::Error(std::string("[Inventory] ") + e.what());
      }
    }
  }
  Engine::Ref<Popup_InventoryReward> self = this;
  if (loseIt)
    loseIt->onClick.Add([self] {
      if (self) self->LoseIt();
    });
  if (watchAd)
    watchAd->onClick.Add([self] {
      if (self) self->WatchAd();
    });
  return this;
}

void Popup_InventoryReward::OnStart() {
  StartRoutine(Appear());
}

void Popup_InventoryReward::SetStageScale(float t) {
  if (heroStage) heroStage->GetTransform().SetLocalScale(defulatScale * std::clamp(t, 0.0f, 1.0f));
}

Engine::Routine Popup_InventoryReward::Appear() {
  co_await Engine::WaitRealSeconds(delay);
  Lumora::UiShowHide::ShowAll(&GetTransform());
  Lumora::AudioManager::PlaySound(Factory::Sounds().invetoryRewardPupup);
  for (float t = 0; t < 1 && !closing_;) {
    t += 2 * Engine::Time::UnscaledDeltaTime();
    SetStageScale(t);
    co_await Engine::NextFrame();
  }
}

Engine::Routine Popup_InventoryReward::Disappear() {
  for (float t = 0; t < 1;) {
    t += 2 * Engine::Time::UnscaledDeltaTime();
    SetStageScale(1 - t);
    co_await Engine::NextFrame();
  }
  Lumora::GameManager::ClosePopup(this);
}

void Popup_InventoryReward::LoseIt() {
  if (closing_) return;
  closing_ = true;
  Inventory::Missed();
  Lumora::AudioManager::PlaySound(Factory::Sounds().inventoryMiss);
  StartRoutine(Disappear());
  if (onClose_) onClose_();
}

void Popup_InventoryReward::WatchAd() {
  if (closing_ || !watchAd || !watchAd->IsInteractable()) return;
  // Nothing to hand out: the offer can only be let go.
  if (hero_ < 0) {
    LoseIt();
    return;
  }
  watchAd->SetInteractable(false);
  Ad::ShowRewarded(Config::CustomAdPlaces().inventory,
                   [self = Engine::Ref<Popup_InventoryReward>(this)](bool completed) {
                     if (!self) return;
                     if (self->watchAd) self->watchAd->SetInteractable(true);
                     if (!completed || self->closing_) return;
                     self->closing_ = true;
                     Lumora::AudioManager::PlaySound(Factory::Sounds().inventoryGet);
                     Inventory::Recieved(self->hero_);
                     if (self->onClose_) self->onClose_();
                     if (self) self->StartRoutine(self->Disappear());
                   });
}

}  // namespace Zel
