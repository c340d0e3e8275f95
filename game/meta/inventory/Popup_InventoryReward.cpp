/*
 * Offers one hero and films it in a booth of its own, whose camera draws into a texture that the
 * popup's raw image shows. Setup should run before OnStart, because Appear uses the delay and the
 * stage scale that Setup stores. Both buttons end the offer through closing_, which lets a single
 * outcome reach the inventory: LoseIt skips the hero, the ad callback grants it. Disappear then
 * shrinks the stage and closes the popup. The booth is created without a parent, so OnDestroy has
 * to remove it.
 */
#include "game/meta/inventory/Popup_InventoryReward.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Animation.h"
#include "engine/render/Camera.h"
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
    // The scale must be read before it is zeroed: SetStageScale later multiplies this stored value
    // to bring the stage back.
    defulatScale = heroStage->GetTransform().LocalScale();
    heroStage->GetTransform().SetLocalScale(glm::vec3(0));
  }
  hero_ = Inventory::GetOne();
  // BuildBooth runs before hero_ is tested, so with hero_ at -1 the booth still exists and stays
  // empty.
  if (Engine::SceneObject* booth = BuildBooth(); booth && hero_ >= 0) {
    Engine::SceneObject* stand = booth->GetTransform().Find("Stand")->GetSceneObject();
    // A model that fails to build is only logged; the offer goes on, since hero_ is already
    // chosen.
    try {
      Engine::Animation* model = Factory::Shop::Create(hero_, stand);
      Engine::Transform& at = stand->GetTransform();
      if (at.ChildCount() > 0) at.GetChild(0)->SetLocalPosition(glm::vec3(0));
      if (model) model->Play(0);
    } catch (const std::exception& e) {
      Engine::Log::Error(std::string("[Inventory] ") + e.what());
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

void Popup_InventoryReward::OnDestroy() {
  if (booth_) Engine::World::Get().Destroy(booth_.Get());
}

Engine::SceneObject* Popup_InventoryReward::BuildBooth() {
  if (booth_) Engine::World::Get().DestroyNow(booth_.Get());
  if (!heroStage) return nullptr;
  const int size = std::clamp(stageTextureSize, 16, 2048);
  stageTexture_ = std::make_shared<Engine::RenderTexture>(size, size);
  Engine::SceneObject* booth = Engine::SceneObject::Create("HeroBooth");
  booth->GetTransform().SetPosition(boothPosition);
  Engine::SceneObject::Create("Stand", booth);
  Engine::SceneObject* lens = Engine::SceneObject::Create("Camera", booth);
  lens->GetTransform().SetLocalPosition(boothCameraOffset);
  auto* camera = lens->AddComponent<Engine::Camera>();
  camera->fieldOfView = boothFieldOfView;
  camera->farClipPlane = 100;
  camera->backgroundColor = boothBackground;
  camera->depth = -100;  // filmed before the screen draws the picture
  camera->SetTargetTexture(stageTexture_);
  booth_ = booth;
  picture_ = heroStage->GetComponent<Engine::UI::RawImage>();
  if (picture_) {
    picture_->texture = stageTexture_->AsUiTexture();
    picture_->uvRect = {0, 1, 1, -1};  // a camera's picture has its rows bottom first
  } else
    Engine::Log::Error("[Inventory] The hero stage has no raw image to show the hero on");
  return booth;
}

void Popup_InventoryReward::OnLateFrame() {
  // The renderer names its texture only once the booth camera first films: show that one.
  if (picture_ && stageTexture_ &&
      (!picture_->texture || picture_->texture->rendererTexture != stageTexture_->rendererTexture))
    picture_->texture = stageTexture_->AsUiTexture();
}

void Popup_InventoryReward::SetStageScale(float t) {
  if (heroStage) heroStage->GetTransform().SetLocalScale(defulatScale * std::clamp(t, 0.0f, 1.0f));
}

Engine::Routine Popup_InventoryReward::Appear() {
  co_await Engine::WaitRealSeconds(delay);
  Lumora::UiShowHide::ShowAll(&GetTransform());
  Lumora::AudioManager::PlaySound(Factory::Sounds().invetoryRewardPupup);
  // Grows at 2 per unscaled second, so about half a second to full size even when game time is
  // stopped. The closing_ test ends it early, so that it does not fight Disappear over the scale.
  for (float t = 0; t < 1 && !closing_;) {
    t += 2 * Engine::Time::UnscaledDeltaTime();
    SetStageScale(t);
    co_await Engine::NextFrame();
  }
}

Engine::Routine Popup_InventoryReward::Disappear() {
  for (float t = 0; t < 1;) {
    t += 2 * Engine::Time::UnscaledDeltaTime();
    // SetStageScale clamps its input, so a last step that overshoots, say t = 1.03 giving -0.03,
    // still ends at zero.
    SetStageScale(1 - t);
    co_await Engine::NextFrame();
  }
  Lumora::GameManager::ClosePopup(this);
}

void Popup_InventoryReward::LoseIt() {
  if (closing_) return;
  // Set before the step advances, so a second press, or an ad result that arrives during the
  // closing, cannot advance it again.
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
  // Off while the ad is pending, so another press cannot request a second one; the callback turns
  // it on again whether or not the ad was completed.
  watchAd->SetInteractable(false);
  Ad::ShowRewarded(Config::CustomAdPlaces().inventory,
                   [self = Engine::Ref<Popup_InventoryReward>(this)](bool completed) {
                     // The ad may report after the popup is gone; in that case no hero is handed
                     // out.
                     if (!self) return;
                     if (self->watchAd) self->watchAd->SetInteractable(true);
                     if (!completed || self->closing_) return;
                     self->closing_ = true;
                     Lumora::AudioManager::PlaySound(Factory::Sounds().inventoryGet);
                     Inventory::Recieved(self->hero_);
                     if (self->onClose_) self->onClose_();
                     // onClose_ can run code that destroys the popup, so self is tested again
                     // before the routine starts.
                     if (self) self->StartRoutine(self->Disappear());
                   });
}

}  // namespace Zel
